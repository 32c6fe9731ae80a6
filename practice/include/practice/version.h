// The version numbers of the suite, in one place.
#pragma once

namespace practice {

// The product, as its windows show it.
inline constexpr const char* kProductVersionText = "2.3";

// The engine library: PBGetVersionInt() and configuration code 39 give the number, its log the text.
inline constexpr int kEngineVersionNumber = 227;
inline constexpr const char* kEngineVersionText = "2.27";

// The database schema: a fresh database is made at this version, and the engine accepts a database whose
// Data table is at it (the stored value times ten, rounded).
inline constexpr double kDatabaseVersion = 2.3;
inline constexpr int kDatabaseVersionNumber = 230; // times one hundred
inline constexpr int kDatabaseVersionTenths = 23;  // times ten

} // namespace practice
