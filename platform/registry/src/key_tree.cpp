#include "key_tree.h"

#include "key_path.h"

#include <chrono>

namespace win32::registry {

namespace {

// 100-nanosecond ticks since 1601, as FILETIME counts.
int64_t FileTimeNow() {
  using namespace std::chrono;
  constexpr int64_t kUnixEpochTicks = 116444736000000000LL;
  auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return kUnixEpochTicks + since / 100;
}

}  // namespace

bool KeyTree::Exists(int64_t key) {
  Statement find = store_.Prepare("SELECT 1 FROM key WHERE id = ?1");
  return find.Bind(1, key).Step();
}

int64_t KeyTree::ParentOf(int64_t key) {
  Statement find = store_.Prepare("SELECT parent FROM key WHERE id = ?1");
  return find.Bind(1, key).Step() ? find.Integer(0) : 0;
}

bool KeyTree::IsRoot(int64_t key) { return ParentOf(key) == 0; }

std::optional<int64_t> KeyTree::Child(int64_t parent, std::string_view name) {
  Statement find = store_.Prepare("SELECT id FROM key WHERE parent = ?1 AND fold = ?2");
  if (!find.Bind(1, parent).Bind(2, Fold(name)).Step()) return std::nullopt;
  return find.Integer(0);
}

int64_t KeyTree::AddChild(int64_t parent, std::string_view name, std::string_view className) {
  int64_t now = FileTimeNow();
  Statement add = store_.Prepare(
      "INSERT INTO key (parent, name, fold, class, written) VALUES (?1, ?2, ?3, ?4, ?5)"
      " RETURNING id");
  add.Bind(1, parent).Bind(2, name).Bind(3, Fold(name)).Bind(4, className).Bind(5, now);
  add.Step();
  int64_t id = add.Integer(0);
  Touch(parent);
  return id;
}

bool KeyTree::HasChildren(int64_t key) {
  Statement find = store_.Prepare("SELECT 1 FROM key WHERE parent = ?1 LIMIT 1");
  return find.Bind(1, key).Step();
}

void KeyTree::RemoveLeaf(int64_t key) {
  int64_t parent = ParentOf(key);
  store_.Prepare("DELETE FROM value WHERE key = ?1").Bind(1, key).Run();
  store_.Prepare("DELETE FROM key WHERE id = ?1").Bind(1, key).Run();
  Touch(parent);
}

void KeyTree::RemoveTree(int64_t key, bool self) {
  // tree: the key's descendants; the key itself is handled apart.
  store_
      .Prepare(
          "WITH RECURSIVE tree (id) AS (SELECT id FROM key WHERE parent = ?1 UNION ALL"
          " SELECT key.id FROM key JOIN tree ON key.parent = tree.id)"
          " DELETE FROM value WHERE key = ?1 OR key IN tree")
      .Bind(1, key)
      .Run();
  store_
      .Prepare(
          "WITH RECURSIVE tree (id) AS (SELECT id FROM key WHERE parent = ?1 UNION ALL"
          " SELECT key.id FROM key JOIN tree ON key.parent = tree.id)"
          " DELETE FROM key WHERE id IN tree")
      .Bind(1, key)
      .Run();
  if (self) {
    RemoveLeaf(key);
  } else {
    Touch(key);
  }
}

std::optional<KeyInfo> KeyTree::ChildAt(int64_t parent, DWORD index) {
  Statement find = store_.Prepare(
      "SELECT name, class, written FROM key WHERE parent = ?1"
      " ORDER BY fold, name LIMIT 1 OFFSET ?2");
  if (!find.Bind(1, parent).Bind(2, static_cast<int64_t>(index)).Step()) return std::nullopt;
  return KeyInfo{find.Text(0), find.Text(1), find.Integer(2)};
}

std::optional<ValueInfo> KeyTree::Value(int64_t key, std::string_view name) {
  Statement find = store_.Prepare(
      "SELECT name, type, data FROM value WHERE key = ?1 AND fold = ?2");
  if (!find.Bind(1, key).Bind(2, Fold(name)).Step()) return std::nullopt;
  return ValueInfo{find.Text(0), static_cast<DWORD>(find.Integer(1)), find.Blob(2)};
}

void KeyTree::SetValue(int64_t key, std::string_view name, DWORD type,
                       const std::vector<unsigned char>& data) {
  // An existing value keeps its name's case and its place in the enumeration.
  store_
      .Prepare(
          "INSERT INTO value (key, name, fold, type, data) VALUES (?1, ?2, ?3, ?4, ?5)"
          " ON CONFLICT (key, fold) DO UPDATE SET type = excluded.type, data = excluded.data")
      .Bind(1, key)
      .Bind(2, name)
      .Bind(3, Fold(name))
      .Bind(4, static_cast<int64_t>(type))
      .BindBlob(5, data)
      .Run();
  Touch(key);
}

bool KeyTree::RemoveValue(int64_t key, std::string_view name) {
  Statement remove = store_.Prepare("DELETE FROM value WHERE key = ?1 AND fold = ?2 RETURNING 1");
  bool removed = remove.Bind(1, key).Bind(2, Fold(name)).Step();
  remove.Run();
  if (removed) Touch(key);
  return removed;
}

std::optional<ValueInfo> KeyTree::ValueAt(int64_t key, DWORD index) {
  Statement find = store_.Prepare(
      "SELECT name, type, data FROM value WHERE key = ?1 ORDER BY rowid LIMIT 1 OFFSET ?2");
  if (!find.Bind(1, key).Bind(2, static_cast<int64_t>(index)).Step()) return std::nullopt;
  return ValueInfo{find.Text(0), static_cast<DWORD>(find.Integer(1)), find.Blob(2)};
}

void KeyTree::Touch(int64_t key) {
  store_.Prepare("UPDATE key SET written = ?2 WHERE id = ?1")
      .Bind(1, key)
      .Bind(2, FileTimeNow())
      .Run();
}

}  // namespace win32::registry
