/*
 * Checks the front-end files built into the program against the fixture directory on disk. The
 * lookup cases send request paths through serve_local_page() and compare bytes and media type with
 * the fixture file, while the table tests look at the stored Brotli streams, the sharing of equal
 * contents and the script hashes. Two tests build small tables by hand to reach the error answers.
 * Several expectations follow from what the fixture directory holds, so adding or changing a file
 * there can change them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "config/embed_tool/embed_build.h"
#include "config/embedded_files.h"

namespace kobu::config {
namespace {

const std::filesystem::path kDist = KOBU_FIXTURE_DIST;

// A file that cannot be opened reads as an empty text, so a mistyped fixture name shows up as a
// mismatch in bytes, not as an error of its own.
std::string fixture(const std::string& relative) {
  std::ifstream in(kDist / relative, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct LookupCase {
  std::string request;
  std::string served;  // fixture file expected
  std::string media_type;
};

// GoogleTest finds this overload through the namespace of LookupCase and uses it to show the
// request in place of a raw dump of the struct.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << '"' << c.request << '"'; }

class LookupOrder : public testing::TestWithParam<LookupCase> {};

TEST_P(LookupOrder, AnswersTheFileOrTheFallback) {
  const LookupCase& c = GetParam();
  PageLookup lookup = serve_local_page(embedded_front_end(), c.request);
  // Stops the case here, since the lines below dereference the file.
  ASSERT_TRUE(lookup.file) << c.request << ": " << lookup.error;
  EXPECT_EQ(lookup.file->bytes, fixture(c.served)) << c.request;
  EXPECT_EQ(lookup.file->media_type, c.media_type) << c.request;
}

// The media type follows the file that is served, not the name asked for: "/missing.png" falls
// back to the page and so is text/html. A trailing slash makes no difference to the result, as
// "/about/" and "/about" both give about.html.
INSTANTIATE_TEST_SUITE_P(
    Paths, LookupOrder,
    testing::Values(
        LookupCase{"/", "index.html", "text/html"}, LookupCase{"", "index.html", "text/html"},
        LookupCase{"/index.html", "index.html", "text/html"},
        // the path with ".html", then with "/index.html"
        LookupCase{"/about", "about.html", "text/html"},
        LookupCase{"/about/", "about.html", "text/html"},
        LookupCase{"/docs", "docs/index.html", "text/html"},
        LookupCase{"/guide", "guide.html", "text/html"},  // ".html" comes before the folder
        LookupCase{"/docs/", "docs/index.html", "text/html"},
        // front-end routes and unknown files get the page
        LookupCase{"/login", "index.html", "text/html"},
        LookupCase{"/export-docs/", "index.html", "text/html"},
        LookupCase{"/missing.png", "index.html", "text/html"},
        LookupCase{"/assets/missing.js", "index.html", "text/html"},
        LookupCase{"/%FF", "index.html", "text/html"},
        LookupCase{"/assets/app-A1b2C3d4.js", "assets/app-A1b2C3d4.js", "text/javascript"},
        LookupCase{"/assets/style-I9j0K1l2.css", "assets/style-I9j0K1l2.css", "text/css"},
        LookupCase{"/assets/with%20space.txt", "assets/with space.txt", "text/plain"},
        LookupCase{"/assets/fonts/Font-Bold.woff2", "assets/fonts/Font-Bold.woff2", "font/woff2"},
        LookupCase{"/logo.png", "logo.png", "image/png"},
        LookupCase{"/kobu.png", "kobu.png", "image/png"},
        LookupCase{"/favicon.ico", "favicon.ico", "image/vnd.microsoft.icon"}));

TEST(EmbeddedTable, EveryFileIsOneBrotliStreamOfItsBytes) {
  const EmbeddedTable& table = embedded_front_end();
  std::set<std::string> keys;
  for (const auto& item : std::filesystem::recursive_directory_iterator(kDist)) {
    if (item.is_regular_file()) {
      // Table keys are the relative path with forward slashes and a leading one, so
      // docs/index.html becomes "/docs/index.html".
      keys.insert("/" + std::filesystem::relative(item.path(), kDist).generic_string());
    }
  }
  // Equal counts together with the search for each key below show that the table has neither
  // missing nor extra files.
  ASSERT_EQ(table.entry_count, keys.size());
  for (const std::string& key : keys) {
    const EmbeddedEntry* entry = table.find(key);
    ASSERT_NE(entry, nullptr) << key;
    auto bytes = brotli_decompress(entry->brotli);
    ASSERT_TRUE(bytes) << key;
    // substr(1) drops the leading slash, which would otherwise make the path absolute and replace
    // kDist when joined.
    EXPECT_EQ(*bytes, fixture(key.substr(1))) << key;
  }
}

TEST(EmbeddedTable, IdenticalContentsAreStoredOnce) {
  const EmbeddedTable& table = embedded_front_end();
  const EmbeddedEntry* logo = table.find("/logo.png");
  const EmbeddedEntry* copy = table.find("/kobu.png");
  ASSERT_TRUE(logo && copy);
  // The addresses are compared, because two separate copies would also have equal contents. The
  // next check makes sure that different files do not share a stream.
  EXPECT_EQ(logo->brotli.data(), copy->brotli.data());
  EXPECT_NE(table.find("/index.html")->brotli.data(), table.find("/about.html")->brotli.data());

  embed::Bundle bundle = embed::collect(kDist);
  // The fixture has one pair of equal files, so there is one blob less than there are entries.
  // Another duplicate in the directory would need this number changed.
  EXPECT_EQ(bundle.blobs.size(), bundle.entries.size() - 1);
}

TEST(EmbeddedTable, CarriesOneHashPerScript) {
  const EmbeddedTable& table = embedded_front_end();
  // A set makes the order of the hashes irrelevant.
  std::set<std::string> hashes(table.script_hashes, table.script_hashes + table.script_hash_count);
  // Computed with `openssl dgst -sha256 -binary <file> | base64`.
  EXPECT_EQ(hashes, (std::set<std::string>{"'sha256-UNn3tmCmHMA3v4FEt6nZn8pLZmwJqGLJ0XfGYqQXw3k='",
                                           "'sha256-pEuDL3TeaP+Mmvk3gpq9Ipj6ifrsJ8N5LmM5BMJYfiw='"}));
  // The 53 characters are 8 for the opening quote and "sha256-", 44 for 32 bytes in base64, and 1
  // for the closing quote.
  for (const std::string& h : hashes) EXPECT_EQ(h.size(), 53u);
}

TEST(EmbeddedTable, BrokenStreamCountsAsNotFound) {
  // The entries below only hold views, so this string has to live as long as the table.
  const std::string page = embed::collect(kDist).blobs.front().brotli;  // about.html
  const EmbeddedEntry entries[] = {{"/about.html", page},
                                   {"/app.js", std::string_view("\x1b\xff\x00garbage", 10)},
                                   {"/cut.js", std::string_view(page).substr(0, page.size() / 2)}};
  EmbeddedTable table{entries, 3, nullptr, 0};
  // A stream that cannot be decompressed gives no file and an error with its path, whether its
  // bytes are garbage or a valid stream cut in half.
  PageLookup broken = serve_local_page(table, "/app.js");
  EXPECT_FALSE(broken.file);
  EXPECT_FALSE(serve_local_page(table, "/cut.js").file);
  EXPECT_NE(broken.error.find("/app.js"), std::string::npos) << broken.error;
  // The damaged neighbours do not affect an intact entry, which is still found through the added
  // ".html".
  ASSERT_TRUE(serve_local_page(table, "/about").file);
}

// With no entries even the fallback to the index page finds nothing, so the answer is an error.
TEST(EmbeddedTable, WithoutIndexTheErrorNamesThePath) {
  EmbeddedTable empty{};
  PageLookup lookup = serve_local_page(empty, "/login");
  EXPECT_FALSE(lookup.file);
  EXPECT_NE(lookup.error.find("/login"), std::string::npos);
}

// Escapes are turned into bytes first and the result is then checked as UTF-8. In "/%C3%28" the
// first byte lacks its continuation and becomes one replacement character, while 0x28 stands on
// its own as "(". The encoded surrogate gives three replacements, one for each rejected byte.
TEST(PercentDecode, ReplacesWhatIsNotUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"/a%20b", "/a b"},
      {"/%E2%82%AC", "/\xE2\x82\xAC"},
      {"/%FF", "/\xEF\xBF\xBD"},
      {"/%C3", "/\xEF\xBF\xBD"},            // cut sequence
      {"/%C3%28", "/\xEF\xBF\xBD("},        // bad continuation
      {"/%ED%A0%80", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"/%zz%4", "/%zz%4"},                 // not an escape
      {"/caf\xC3\xA9", "/caf\xC3\xA9"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(percent_decode_lossy(in), out) << in;
}

// The extension is matched without regard to case and settles the type even for empty content.
// Without one the leading bytes decide, and content that is not recognised becomes
// application/octet-stream.
TEST(MediaType, ExtensionFirstThenContent) {
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"/a.JS", "", "text/javascript"},
      {"/a.mjs", "", "text/javascript"},
      {"/a.svg", "", "image/svg+xml"},
      {"/a.json", "", "application/json"},
      {"/noext", "<!DOCTYPE html><html>", "text/html"},
      {"/noext", "\x89PNG\r\n\x1a\nrest", "image/png"},
      {"/noext", "plain bytes", "application/octet-stream"},
  };
  for (const auto& [path, content, type] : cases) {
    EXPECT_EQ(media_type_of(path, content), type) << path;
  }
}

}  // namespace
}  // namespace kobu::config
