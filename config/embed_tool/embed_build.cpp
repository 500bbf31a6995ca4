#include "config/embed_tool/embed_build.h"

#include <brotli/encode.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace kobu::config::embed {

namespace {

std::string read_all(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string compress(const std::string& bytes, int quality) {
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
  std::size_t size = out.size();
  if (out.empty() ||
      !BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                             reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data()))) {
    throw std::runtime_error("Brotli compression failed");
  }
  out.resize(size);
  return out;
}

bool is_script(const std::string& key) {
  auto ends = [&](const char* s) {
    std::string suffix(s);
    return key.size() >= suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  return ends(".js") || ends(".mjs");
}

// A C++ string literal piece by piece; octal escapes keep every byte as it is.
void append_literal(std::ostringstream& out, const std::string& bytes) {
  constexpr std::size_t kLine = 96;
  out << '"';
  std::size_t column = 0;
  for (unsigned char c : bytes) {
    if (column >= kLine) {
      out << "\"\n    \"";
      column = 0;
    }
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      out << c;
      column += 1;
    } else {
      const char digits[] = {'\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)),
                             char('0' + (c & 7))};
      out.write(digits, 4);
      column += 4;
    }
  }
  out << '"';
}

}  // namespace

std::string script_hash(const std::string& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  unsigned char encoded[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
  int n = EVP_EncodeBlock(encoded, digest, SHA256_DIGEST_LENGTH);
  return "'sha256-" + std::string(reinterpret_cast<char*>(encoded), n) + "'";
}

Bundle collect(const std::filesystem::path& dir, int quality) {
  std::vector<std::pair<std::string, std::filesystem::path>> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(dir)) {
    if (!item.is_regular_file()) continue;
    std::string key = "/" + std::filesystem::relative(item.path(), dir).generic_string();
    files.emplace_back(std::move(key), item.path());
  }
  std::sort(files.begin(), files.end());

  Bundle bundle;
  std::map<std::string, std::size_t> by_content;
  for (const auto& [key, file] : files) {
    std::string bytes = read_all(file);
    if (is_script(key)) bundle.script_hashes.push_back(script_hash(bytes));
    auto [it, fresh] = by_content.try_emplace(bytes, bundle.blobs.size());
    if (fresh) bundle.blobs.push_back({compress(bytes, quality)});
    bundle.entries.push_back({key, it->second});
  }
  return bundle;
}

std::string emit_cpp(const Bundle& bundle) {
  std::ostringstream out;
  out << "// Generated at build time from the front-end build output. Do not edit.\n"
         "#include \"config/embedded_files.h\"\n\n"
         "namespace kobu::config {\n\nnamespace {\n\n";
  for (std::size_t i = 0; i < bundle.blobs.size(); ++i) {
    out << "constexpr char kBlob" << i << "[] =\n    ";
    append_literal(out, bundle.blobs[i].brotli);
    out << ";\n";
  }
  out << "\nconstexpr EmbeddedEntry kEntries[] = {\n";
  for (const Entry& e : bundle.entries) {
    out << "    {";
    append_literal(out, e.key);
    out << ", {kBlob" << e.blob << ", " << bundle.blobs[e.blob].brotli.size() << "}},\n";
  }
  if (bundle.entries.empty()) out << "    {{}, {}},\n";
  out << "};\n\nconstexpr std::string_view kScriptHashes[] = {\n";
  for (const std::string& h : bundle.script_hashes) {
    out << "    ";
    append_literal(out, h);
    out << ",\n";
  }
  if (bundle.script_hashes.empty()) out << "    {},\n";
  out << "};\n\n}  // namespace\n\n"
         "const EmbeddedTable& embedded_front_end() {\n"
         "  static const EmbeddedTable table{kEntries, "
      << bundle.entries.size() << ", kScriptHashes, " << bundle.script_hashes.size()
      << "};\n  return table;\n}\n\n}  // namespace kobu::config\n";
  return out.str();
}

}  // namespace kobu::config::embed
