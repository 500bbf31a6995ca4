// A small workspace tree for the sidebar's tests.
import type { Workspace } from "../../service/records";

export function sidebarFixture(): Workspace {
  return {
    id: 1,
    slug: "w",
    name: "Team",
    environments: [],
    projects: [
      {
        id: 10,
        name: "User API",
        color: " #123456 ",
        environments: [],
        folders: [
          {
            id: 100,
            name: "Users",
            children: [{ id: 101, name: "Empty", children: [], requests: [] }],
            requests: [
              { id: 1001, order: 2, name: "Delete account", method: "delete", url: "https://x.test/me", examples: [] },
              {
                id: 1000,
                order: 1,
                name: "List",
                method: "",
                url: "https://x.test/people",
                examples: [{ id: 5000, name: "ok", url: "", status: 200 }],
              },
            ],
          },
        ],
      },
      {
        id: 20,
        name: "Billing",
        color: "",
        environments: [],
        folders: [
          {
            id: 200,
            name: "Invoices",
            children: [],
            requests: [{ id: 2000, order: 0, name: "Get invoice", method: "GET", url: "https://x.test/user/invoice", examples: [] }],
          },
        ],
      },
      { id: 30, name: "Empty project", color: null, environments: [], folders: [] },
    ],
  };
}
