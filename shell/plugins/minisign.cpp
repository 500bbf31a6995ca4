/*
 * Checks minisign signatures over data in memory or in an open file. Both entry points share
 * verify_with, which parses the key and the signature and then calls back for the signed message,
 * so that only the way of reading the data differs. Two Ed25519 checks must pass: one over the
 * data or its hash, one over the signature followed by the trusted comment. Failure is returned as
 * a text and success as nullopt.
 */
#include "shell/plugins/minisign.h"

#include <openssl/evp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <array>
#include <memory>
#include <vector>

namespace kobu::plugins {

// Decodes groups of four characters after dropping whitespace. "TWE=" gives the values 19, 22, 4
// and 0, joined to 0x4D6100; one padding sign drops the last byte, leaving "Ma". Missing padding
// or a foreign character gives nullopt, but empty input gives an empty string, so callers must
// check the length.
std::optional<std::string> base64_decode(std::string_view text) {
  std::string in;
  for (char c : text) {
    if (c == '\r' || c == '\n' || c == ' ' || c == '\t') continue;
    in += c;
  }
  if (in.size() % 4 != 0) return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < in.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = in[i + k];
      if (c == '=') {
        // Padding only at the very end, at most two.
        if (i + 4 != in.size() || k < 2) return std::nullopt;
        v[k] = 0;
        ++pad;
      } else {
        if (pad) return std::nullopt;
        v[k] = value(c);
        if (v[k] < 0) return std::nullopt;
      }
    }
    unsigned n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out += static_cast<char>((n >> 16) & 0xff);
    if (pad < 2) out += static_cast<char>((n >> 8) & 0xff);
    if (pad < 1) out += static_cast<char>(n & 0xff);
  }
  return out;
}

namespace {

// The lines are views into the given text, which must outlive them. A final line break adds no
// empty line, but empty lines in between are kept, and verify_with relies on that when it picks
// lines by position.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

// The text of a minisign file, given either as the text or as its base64.
std::optional<std::string> file_text(std::string_view given) {
  if (given.find(kUntrusted) != std::string_view::npos) return std::string(given);
  auto decoded = base64_decode(given);
  // Valid base64 is not enough: a bare key line decodes as well, and the comment marker tells a
  // whole encoded file from it.
  if (decoded && decoded->find(kUntrusted) != std::string::npos) return decoded;
  return std::nullopt;
}

bool ed25519_verify(const std::array<unsigned char, 32>& key, std::string_view message,
                    const unsigned char* sig) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()),
      EVP_PKEY_free);
  if (!pkey) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // The digest argument is null because Ed25519 does its own hashing; OpenSSL rejects a separate
  // digest for it.
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) {
    return false;
  }
  // Only 1 means a match: 0 is a mismatch and a negative value an error, so testing for non-zero
  // would accept errors. The signature pointer must have 64 readable bytes behind it.
  return EVP_DigestVerify(ctx.get(), sig, 64,
                          reinterpret_cast<const unsigned char*>(message.data()),
                          message.size()) == 1;
}

std::optional<std::string> blake2b512(std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), out, &len, EVP_blake2b512(), nullptr) != 1) {
    return std::nullopt;
  }
  return std::string(reinterpret_cast<char*>(out), len);
}

// Hands what is signed, the data itself ("Ed") or its BLAKE2b-512 hash ("ED"), to
// `check` and answers its verdict; none when the data cannot be read.
using Check = std::function<bool(std::string_view)>;
using SignedMessage = std::function<std::optional<bool>(bool prehashed, const Check& check)>;

std::optional<std::string> verify_with(std::string_view public_key, std::string_view signature,
                                       const SignedMessage& signed_message, std::string* trusted_comment) {
  // Public key: "Ed" + key id (8) + Ed25519 key (32).
  std::string key_line;
  if (auto text = file_text(public_key)) {
    for (std::string_view line : lines_of(*text)) {
      // The first line that is neither empty nor the untrusted comment is the key. It is copied
      // because the decoded text ends with this block.
      if (!line.empty() && line.substr(0, kUntrusted.size()) != kUntrusted) {
        key_line = std::string(line);
        break;
      }
    }
  } else {
    key_line = std::string(public_key);
  }
  auto key_bytes = base64_decode(key_line);
  // 2 + 8 + 32 = 42 bytes. The key is marked "Ed" even when the signature uses the prehashed "ED"
  // form. The exact size is what makes the fixed offsets below valid.
  if (!key_bytes || key_bytes->size() != 42 || key_bytes->substr(0, 2) != "Ed") {
    return "invalid minisign public key for the update signature";
  }
  std::array<unsigned char, 32> key{};
  std::copy(key_bytes->begin() + 10, key_bytes->end(), key.begin());

  // Signature file: untrusted comment, signature line, trusted comment, global signature.
  auto sig_text = file_text(signature);
  if (!sig_text) return "invalid signature: not a minisign signature";
  std::vector<std::string_view> lines = lines_of(*sig_text);
  if (lines.size() < 4 || lines[2].substr(0, kTrusted.size()) != kTrusted) {
    return "invalid signature: malformed minisign signature";
  }
  auto sig = base64_decode(lines[1]);
  auto global = base64_decode(lines[3]);
  // The signature line holds algorithm (2), key id (8) and signature (64), 74 bytes in all; the
  // global signature is the bare 64 bytes.
  if (!sig || sig->size() != 74 || !global || global->size() != 64) {
    return "invalid signature: malformed minisign signature";
  }
  const std::string algorithm = sig->substr(0, 2);
  if (algorithm != "Ed" && algorithm != "ED") {
    return "invalid signature: unsupported minisign signature algorithm";
  }
  // The key id is not proof of anything; comparing it gives a clearer message than the failed
  // signature check that a different key would lead to.
  if (sig->compare(2, 8, *key_bytes, 2, 8) != 0) {
    return "signature verification failed: the package was signed with another key";
  }
  const auto* sig_bytes = reinterpret_cast<const unsigned char*>(sig->data() + 10);

  // The data is touched only now, so a malformed signature or a wrong key id is reported without
  // reading a large package.
  std::optional<bool> matches = signed_message(
      algorithm == "ED", [&](std::string_view message) { return ed25519_verify(key, message, sig_bytes); });
  if (!matches) return "signature verification failed: the signed data could not be read";
  if (!*matches) {
    return "signature verification failed: the package does not match its minisign signature";
  }
  // The trusted comment is signed together with the signature itself.
  std::string global_message(sig->data() + 10, 64);
  // Only the text after the prefix is signed: for "trusted comment: file:a" the message is the 64
  // signature bytes plus "file:a", 70 bytes in all.
  global_message += lines[2].substr(kTrusted.size());
  if (!ed25519_verify(key, global_message,
                      reinterpret_cast<const unsigned char*>(global->data()))) {
    return "signature verification failed: the trusted comment of the minisign signature "
           "was altered";
  }
  // Written only after both checks have passed; on any failure the caller's string is left
  // untouched.
  if (trusted_comment) *trusted_comment = std::string(lines[2].substr(kTrusted.size()));
  return std::nullopt;
}

}  // namespace

std::optional<std::string> verify_minisign(std::string_view public_key, std::string_view signature,
                                           std::string_view data, std::string* trusted_comment) {
  return verify_with(
      public_key, signature,
      [&](bool prehashed, const Check& check) -> std::optional<bool> {
        if (!prehashed) return check(data);
        // The hash, not the data, is the Ed25519 message here, so a failure to compute it must not
        // be taken for a mismatch.
        auto hash = blake2b512(data);
        if (!hash) return std::nullopt;
        return check(*hash);
      },
      trusted_comment);
}

// The descriptor stays open and remains the caller's. Mapping and pread both work from explicit
// offsets, so its file position neither matters nor changes.
std::optional<std::string> verify_minisign_file(std::string_view public_key, std::string_view signature,
                                                int fd, std::string* trusted_comment) {
  return verify_with(
      public_key, signature,
      [fd](bool prehashed, const Check& check) -> std::optional<bool> {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
        if (!prehashed) {
          // mmap fails for a length of zero, so an empty file is checked as an empty message
          // instead.
          if (st.st_size == 0) return check(std::string_view());
          const auto size = static_cast<size_t>(st.st_size);
          // Ed25519 verification in OpenSSL takes the whole message in one call; mapping provides
          // that without copying the file into a buffer. The view is used only inside check, so it
          // can be unmapped right after.
          void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
          if (map == MAP_FAILED) return std::nullopt;
          const bool verdict = check(std::string_view(static_cast<const char*>(map), size));
          ::munmap(map, size);
          return verdict;
        }
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_blake2b512(), nullptr) != 1) return std::nullopt;
        // The prehashed form can be read in pieces of 65536 bytes, so memory use does not grow
        // with the file.
        std::vector<char> buffer(1 << 16);
        off_t offset = 0;
        while (true) {
          ssize_t n = ::pread(fd, buffer.data(), buffer.size(), offset);
          // A read interrupted by a signal is repeated at the same offset, as the offset moves
          // only by bytes already hashed.
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) return std::nullopt;
          if (n == 0) break;
          if (EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<size_t>(n)) != 1) return std::nullopt;
          offset += n;
        }
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        if (EVP_DigestFinal_ex(ctx.get(), out, &len) != 1) return std::nullopt;
        return check(std::string_view(reinterpret_cast<char*>(out), len));
      },
      trusted_comment);
}

}  // namespace kobu::plugins
