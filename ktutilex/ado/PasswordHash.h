// Passwords kept only as a password hash, never as typed: libsodium's Argon2id
// (crypto_pwhash_str), slow and memory-hard on purpose so that a stolen file does not give its
// passwords away to fast guessing, with a random salt and its work factor inside the stored text.
// The database's own password (table KTAdoInfo) and the users' passwords (table TBLUser) are
// both kept this way.
//
// The form that older versions wrote, "sha256$<salt>$<hash>" (32 and 64 lower-case hexadecimal
// digits, the hash the SHA-256 of the salt's digits and the password), is still read: it matches
// its password, and its owner replaces it with the current form when it next stores it.
#pragma once

#include <string>
#include <string_view>

namespace ktado {

// The stored form of `password` in the current form, with a new random salt:
// "$argon2id$v=19$m=65536,t=2,p=1$<salt>$<hash>", at most kPasswordHashLength characters. It
// takes a good tenth of a second and 64 MiB. Empty when the memory cannot be had.
std::string HashPassword(std::string_view password);
inline constexpr size_t kPasswordHashLength = 127;
// Every stored form of either kind is at least this long (the current form with its smallest
// salt and hash), so a shorter text is never taken for one.
inline constexpr size_t kShortestPasswordHash = 61;

// Whether `stored` is a stored form of either kind (and not, say, a password as typed).
bool IsPasswordHash(std::string_view stored);
// Whether `stored` is in the current form with the current work factor; a stored form that is
// not should be replaced (HashPassword) once its password is known.
bool IsCurrentPasswordHash(std::string_view stored);
// Whether `password` is the one `stored` was made from, compared in constant time; false for a
// text that is no stored form.
bool PasswordMatchesHash(std::string_view stored, std::string_view password);

// Whether two passwords are the same, in a time that does not depend on where they differ.
bool PasswordsEqual(std::string_view a, std::string_view b);

// The older form built from its two parts, as the database's own table held them.
std::string OlderPasswordHash(std::string_view salt, std::string_view hash);

} // namespace ktado
