// Passwords kept as a salted hash, never as typed: a random salt and the SHA-256 of salt and
// password. The database's own password (table KTAdoInfo) and the users' passwords (table
// TBLUser) are both kept this way.
#pragma once

#include <string>
#include <string_view>

namespace ktado {

// A new salt: 16 random bytes as 32 lower-case hexadecimal digits.
std::string NewPasswordSalt();

// The hash of `password` under `salt`: 64 lower-case hexadecimal digits.
std::string SaltedPasswordHash(std::string_view salt, std::string_view password);

} // namespace ktado
