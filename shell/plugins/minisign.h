// Verification of minisign signatures (Ed25519 over the data, or over its BLAKE2b-512
// hash for the "ED" form), as the self-updater needs it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kobu::plugins {

// `public_key`: the configured key, either the base64 of the two-line public-key text
// or that text itself, or just its key line. `signature`: the signature file's text or
// its base64. Returns nullopt when the signature verifies, else the refusal text (it
// always names the signature).
// On success `trusted_comment`, when given, receives the signed trusted comment.
std::optional<std::string> verify_minisign(std::string_view public_key, std::string_view signature,
                                           std::string_view data, std::string* trusted_comment = nullptr);

// The same for the file open at `fd`, read from its start: the prehashed form is hashed
// as it is read, the legacy form mapped, so the file is never copied into memory.
std::optional<std::string> verify_minisign_file(std::string_view public_key, std::string_view signature,
                                                int fd, std::string* trusted_comment = nullptr);

// Standard base64 with padding; nullopt on any character outside the alphabet.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace kobu::plugins
