type ResponseHeadersListProps = { headers: Record<string, string> };

export function ResponseHeadersList({ headers }: ResponseHeadersListProps) {
  return (
    <div className="h-full overflow-auto">
      <table className="w-full table-fixed border-collapse text-xs" aria-label="Response headers">
        <tbody>
          {Object.entries(headers).map(([name, value]) => (
            <tr key={name} className="border-b border-pm-border align-top">
              <th scope="row" className="w-[240px] truncate px-3 py-1.5 text-left pm-response-header-name font-mono font-medium" title={name}>
                {name}
              </th>
              <td className="break-all px-3 py-1.5 font-mono text-pm-text">{value}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
