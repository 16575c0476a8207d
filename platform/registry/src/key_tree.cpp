#include "key_tree.h"

#include "key_path.h"

#include <chrono>

namespace win32::registry {

namespace {

// 100-nanosecond ticks since 1601, as FILETIME counts.
int64_t fileTimeNow() {
  using namespace std::chrono;
  constexpr int64_t unixEpochTicks = 116444736000000000LL;
  auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return unixEpochTicks + since / 100;
}

}  // namespace

bool KeyTree::exists(int64_t key) {
  Statement find = store_.prepare("SELECT 1 FROM key WHERE id = ?1");
  return find.bind(1, key).step();
}

int64_t KeyTree::parentOf(int64_t key) {
  Statement find = store_.prepare("SELECT parent FROM key WHERE id = ?1");
  return find.bind(1, key).step() ? find.integer(0) : 0;
}

bool KeyTree::isRoot(int64_t key) { return parentOf(key) == 0; }

std::optional<int64_t> KeyTree::child(int64_t parent, std::string_view name) {
  Statement find = store_.prepare("SELECT id FROM key WHERE parent = ?1 AND fold = ?2");
  if (!find.bind(1, parent).bind(2, fold(name)).step()) return std::nullopt;
  return find.integer(0);
}

int64_t KeyTree::addChild(int64_t parent, std::string_view name, std::string_view className) {
  int64_t now = fileTimeNow();
  Statement add = store_.prepare(
      "INSERT INTO key (parent, name, fold, class, written) VALUES (?1, ?2, ?3, ?4, ?5)"
      " RETURNING id");
  add.bind(1, parent).bind(2, name).bind(3, fold(name)).bind(4, className).bind(5, now);
  add.step();
  int64_t id = add.integer(0);
  touch(parent);
  return id;
}

bool KeyTree::hasChildren(int64_t key) {
  Statement find = store_.prepare("SELECT 1 FROM key WHERE parent = ?1 LIMIT 1");
  return find.bind(1, key).step();
}

void KeyTree::removeLeaf(int64_t key) {
  int64_t parent = parentOf(key);
  store_.prepare("DELETE FROM value WHERE key = ?1").bind(1, key).run();
  store_.prepare("DELETE FROM key WHERE id = ?1").bind(1, key).run();
  touch(parent);
}

void KeyTree::removeTree(int64_t key, bool self) {
  // tree: the key's descendants; the key itself is handled apart.
  store_
      .prepare(
          "WITH RECURSIVE tree (id) AS (SELECT id FROM key WHERE parent = ?1 UNION ALL"
          " SELECT key.id FROM key JOIN tree ON key.parent = tree.id)"
          " DELETE FROM value WHERE key = ?1 OR key IN tree")
      .bind(1, key)
      .run();
  store_
      .prepare(
          "WITH RECURSIVE tree (id) AS (SELECT id FROM key WHERE parent = ?1 UNION ALL"
          " SELECT key.id FROM key JOIN tree ON key.parent = tree.id)"
          " DELETE FROM key WHERE id IN tree")
      .bind(1, key)
      .run();
  if (self) {
    removeLeaf(key);
  } else {
    touch(key);
  }
}

std::optional<KeyInfo> KeyTree::childAt(int64_t parent, DWORD index) {
  Statement find = store_.prepare(
      "SELECT name, class, written FROM key WHERE parent = ?1"
      " ORDER BY fold, name LIMIT 1 OFFSET ?2");
  if (!find.bind(1, parent).bind(2, static_cast<int64_t>(index)).step()) return std::nullopt;
  return KeyInfo{find.text(0), find.text(1), find.integer(2)};
}

std::optional<ValueInfo> KeyTree::value(int64_t key, std::string_view name) {
  Statement find =
      store_.prepare("SELECT name, type, data FROM value WHERE key = ?1 AND fold = ?2");
  if (!find.bind(1, key).bind(2, fold(name)).step()) return std::nullopt;
  return ValueInfo{find.text(0), static_cast<DWORD>(find.integer(1)), find.blob(2)};
}

void KeyTree::setValue(int64_t key, std::string_view name, DWORD type,
                       const std::vector<unsigned char>& data) {
  // An existing value keeps its name's case and its place in the enumeration.
  store_
      .prepare(
          "INSERT INTO value (key, name, fold, type, data) VALUES (?1, ?2, ?3, ?4, ?5)"
          " ON CONFLICT (key, fold) DO UPDATE SET type = excluded.type, data = excluded.data")
      .bind(1, key)
      .bind(2, name)
      .bind(3, fold(name))
      .bind(4, static_cast<int64_t>(type))
      .bindBlob(5, data)
      .run();
  touch(key);
}

bool KeyTree::removeValue(int64_t key, std::string_view name) {
  Statement remove =
      store_.prepare("DELETE FROM value WHERE key = ?1 AND fold = ?2 RETURNING 1");
  bool removed = remove.bind(1, key).bind(2, fold(name)).step();
  remove.run();
  if (removed) touch(key);
  return removed;
}

std::optional<ValueInfo> KeyTree::valueAt(int64_t key, DWORD index) {
  Statement find = store_.prepare(
      "SELECT name, type, data FROM value WHERE key = ?1 ORDER BY rowid LIMIT 1 OFFSET ?2");
  if (!find.bind(1, key).bind(2, static_cast<int64_t>(index)).step()) return std::nullopt;
  return ValueInfo{find.text(0), static_cast<DWORD>(find.integer(1)), find.blob(2)};
}

void KeyTree::touch(int64_t key) {
  store_.prepare("UPDATE key SET written = ?2 WHERE id = ?1")
      .bind(1, key)
      .bind(2, fileTimeNow())
      .run();
}

}  // namespace win32::registry
