#pragma once

namespace tarnex::backend {

class Database;

/// Brings a new or older file up to the current schema. Throws for a file from a newer backend.
void Migrate(Database& database);

}  // namespace tarnex::backend
