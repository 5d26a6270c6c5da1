#pragma once

namespace tarnex::backend {

class Database;

/// Brings a new or older file up to the current schema. Throws for a file from a newer backend.
void Migrate(Database& database);
/// For a process that writes alongside a running backend, which alone may change the schema: throws unless the file
/// has this version's.
void ExpectCurrent(Database& database);

}  // namespace tarnex::backend
