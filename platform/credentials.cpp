// FTP passwords in the Secret Service, one entry per settings file, or in
// memory for the run where no Secret Service answers. libsecret is opened at
// its first use, so a run that never asks the store does not load it; its
// asynchronous calls run on a main context of the store's own, and while one
// waits the pump hook lets the windows redraw.
#include "platform/credentials.h"

#include "platform/errors.h"
#include "platform/library.h"
#include "platform/paths.h"

// Declarations only: the library is opened late, never linked.
#include <libsecret/secret.h>

#include <chrono>
#include <map>
#include <memory>

std::function<void()> CredentialPumpHook;
int CredentialTimeout = 60;
std::string CredentialLibraryName = QUILL_SECRET_SONAME;

namespace {

constexpr const char* KeyAttribute = "settings-file";
constexpr const char* NoStoreNotice =
    "No credential store is available: the FTP password will not be kept after the program ends.";
constexpr const char* FailurePrefix = "The credential store failed: ";
constexpr const char* BusyText = "The credential store is still answering another request.";
// Why the store cannot give a password, where it counts as no Secret Service.
constexpr const char* LockedText = "The FTP password is not available: the keyring is locked and was not unlocked.";
constexpr const char* NoAnswerText = "The FTP password is not available: the credential store did not answer in time.";
constexpr const char* NoStoreText = "The FTP password is not available: no credential store answers.";
constexpr const char* DefaultCollectionLabel = "Default keyring";
constexpr unsigned PumpIntervalMs = 20;

using TClock = std::chrono::steady_clock;

// The functions the store uses: libsecret's and those of the GLib libraries it
// brings along. Our own member names, as GLib defines some of its names as macros.
#define QUILL_SECRET_FUNCTIONS(X)                                  \
  X(MainContextNew, g_main_context_new)                            \
  X(MainContextIteration, g_main_context_iteration)                \
  X(MainContextPushThreadDefault, g_main_context_push_thread_default) \
  X(MainContextPopThreadDefault, g_main_context_pop_thread_default) \
  X(TimeoutSourceNew, g_timeout_source_new)                        \
  X(SourceSetCallback, g_source_set_callback)                      \
  X(SourceAttach, g_source_attach)                                 \
  X(SourceDestroy, g_source_destroy)                               \
  X(SourceUnref, g_source_unref)                                   \
  X(ObjectRef, g_object_ref)                                       \
  X(ObjectUnref, g_object_unref)                                   \
  X(ErrorFree, g_error_free)                                       \
  X(HashTableNew, g_hash_table_new)                                \
  X(HashTableInsert, g_hash_table_insert)                          \
  X(HashTableUnref, g_hash_table_unref)                            \
  X(StrHash, g_str_hash)                                           \
  X(StrEqual, g_str_equal)                                         \
  X(ListFreeFull, g_list_free_full)                                \
  X(ServiceGet, secret_service_get)                                \
  X(ServiceGetFinish, secret_service_get_finish)                   \
  X(ServiceDisconnect, secret_service_disconnect)                  \
  X(ServiceSearch, secret_service_search)                          \
  X(ServiceSearchFinish, secret_service_search_finish)             \
  X(ServiceUnlock, secret_service_unlock)                          \
  X(ServiceUnlockFinish, secret_service_unlock_finish)             \
  X(ServiceStore, secret_service_store)                            \
  X(ServiceStoreFinish, secret_service_store_finish)               \
  X(ServiceClear, secret_service_clear)                            \
  X(ServiceClearFinish, secret_service_clear_finish)               \
  X(CollectionForAlias, secret_collection_for_alias)               \
  X(CollectionForAliasFinish, secret_collection_for_alias_finish)  \
  X(CollectionCreate, secret_collection_create)                    \
  X(CollectionCreateFinish, secret_collection_create_finish)       \
  X(CollectionGetLocked, secret_collection_get_locked)             \
  X(ItemGetLocked, secret_item_get_locked)                         \
  X(ItemLoadSecret, secret_item_load_secret)                       \
  X(ItemLoadSecretFinish, secret_item_load_secret_finish)          \
  X(ItemGetSecret, secret_item_get_secret)                         \
  X(ValueNew, secret_value_new)                                    \
  X(ValueGet, secret_value_get)                                    \
  X(ValueUnref, secret_value_unref)

struct TSecretApi {
#define QUILL_DECLARE(member, function) decltype(&::function) member = nullptr;
  QUILL_SECRET_FUNCTIONS(QUILL_DECLARE)
#undef QUILL_DECLARE
};

enum class TStore { Unknown, Service, Memory };

TStore Store = TStore::Unknown;
// In memory: why the store cannot give the passwords it may keep; null where
// it keeps none that memory lacks (there was no keyring to keep them in).
const char* Unavailable = nullptr;
// The passwords of the run, an empty one for a removed entry.
std::map<std::string, std::string> MemoryStore;
std::function<void(const std::string&)> Notice;
bool NoticeTold = false;

const TSecretApi* Api = nullptr;
// The store's own main context, made once: libsecret's shared service object
// delivers to the context it was made on.
GMainContext* Context = nullptr;
// A call of the store is waiting (and pumping).
bool Waiting = false;

// From now on memory serves every call of the run.
void UseMemory(const char* why) {
  Store = TStore::Memory;
  Unavailable = why;
}

// The library, or nullptr where it cannot be loaded: then no Secret Service
// answers, and memory serves the rest of the run. Never closed once open:
// GLib's types cannot be unloaded.
const TSecretApi* SecretApi() {
  if (Api) return Api;
  static TSecretApi api;
  const auto find = [](TLibrarySymbols& symbols) {
#define QUILL_RESOLVE(member, function) symbols.Find(api.member, #function);
    QUILL_SECRET_FUNCTIONS(QUILL_RESOLVE)
#undef QUILL_RESOLVE
  };
  // The loader's reason is not shown: the user is told there is no store.
  std::string reason;
  if (!OpenLibrary(CredentialLibraryName, find, reason)) return nullptr;
  if (!Context) Context = api.MainContextNew();
  Api = &api;
  return Api;
}

SecretSchema Schema(SecretSchemaFlags flags) {
  SecretSchema s{};
  s.name = "org.quillmont.Password";
  s.flags = flags;
  s.attributes[0] = {KeyAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
  return s;
}

const SecretSchema* PasswordSchema() {
  static const SecretSchema schema = Schema(SECRET_SCHEMA_NONE);
  return &schema;
}

// For the search: gnome-keyring does not match the schema's name in a keyring
// that it loaded locked (after a login without the keyring's password), so
// the entry is found by its key alone.
const SecretSchema* SearchSchema() {
  static const SecretSchema schema = Schema(SECRET_SCHEMA_DONT_MATCH_NAME);
  return &schema;
}

// Owners of what the library hands out.
template <class T>
struct TUnref {
  void operator()(T* object) const { Api->ObjectUnref(object); }
};
template <class T>
using TObjectPtr = std::unique_ptr<T, TUnref<T>>;
struct TErrorFree {
  void operator()(GError* error) const { Api->ErrorFree(error); }
};
using TErrorPtr = std::unique_ptr<GError, TErrorFree>;
struct TValueUnref {
  void operator()(SecretValue* value) const { Api->ValueUnref(value); }
};
using TValuePtr = std::unique_ptr<SecretValue, TValueUnref>;
struct TObjectListFree {
  void operator()(GList* list) const { Api->ListFreeFull(list, Api->ObjectUnref); }
};
using TObjectListPtr = std::unique_ptr<GList, TObjectListFree>;
struct THashTableUnref {
  void operator()(GHashTable* table) const { Api->HashTableUnref(table); }
};

// The attributes of a settings file's entry; key must outlive them.
std::unique_ptr<GHashTable, THashTableUnref> Attributes(const std::string& key) {
  std::unique_ptr<GHashTable, THashTableUnref> table(Api->HashTableNew(Api->StrHash, Api->StrEqual));
  Api->HashTableInsert(table.get(), const_cast<char*>(KeyAttribute), const_cast<char*>(key.c_str()));
  return table;
}

// The store's context as the thread's default while libsecret runs, so the
// calls it makes from its callbacks report there too.
class TOwnContext {
 public:
  TOwnContext() { Api->MainContextPushThreadDefault(Context); }
  ~TOwnContext() { Api->MainContextPopThreadDefault(Context); }
  TOwnContext(const TOwnContext&) = delete;
  TOwnContext& operator=(const TOwnContext&) = delete;
};

// One call in flight: its callback keeps the result.
struct TPending {
  GAsyncResult* result = nullptr;
  bool done = false;
  bool abandoned = false;
};

void OnReady(GObject*, GAsyncResult* result, gpointer data) {
  auto* pending = static_cast<TPending*>(data);
  if (pending->abandoned) {
    delete pending;
    return;
  }
  pending->done = true;
  pending->result = static_cast<GAsyncResult*>(Api->ObjectRef(result));
}

gboolean KeepTicking(gpointer) { return G_SOURCE_CONTINUE; }

// A call of the store and the tick that wakes its wait at least every
// interval, for the pump hook and the deadline. Left before its callback came
// (past the deadline, or by an exception of the pump hook), it leaves its data
// to the callback, which drops the late answer.
class TCall {
 public:
  TCall() : pending_(new TPending), tick_(Api->TimeoutSourceNew(PumpIntervalMs)) {
    Api->SourceSetCallback(tick_, &KeepTicking, nullptr, nullptr);
    Api->SourceAttach(tick_, Context);
  }
  ~TCall() {
    Api->SourceDestroy(tick_);
    Api->SourceUnref(tick_);
    if (!pending_->done) {
      pending_->abandoned = true;
      return;
    }
    if (pending_->result) Api->ObjectUnref(pending_->result);
    delete pending_;
  }
  TCall(const TCall&) = delete;
  TCall& operator=(const TCall&) = delete;

  TPending* Pending() const { return pending_; }
  bool Done() const { return pending_->done; }
  TObjectPtr<GAsyncResult> Result() {
    TObjectPtr<GAsyncResult> result(pending_->result);
    pending_->result = nullptr;
    return result;
  }

 private:
  TPending* pending_;
  GSource* tick_;
};

// One look-up, keep or removal: its calls share one deadline. Another one
// cannot start while this one waits (the pump hook may run a command that
// asks the store).
class TAsk {
 public:
  TAsk() : deadline_(TClock::now() + std::chrono::seconds(CredentialTimeout)) {
    if (Waiting) throw Exception(BusyText);
    Waiting = true;
  }
  ~TAsk() { Waiting = false; }
  TAsk(const TAsk&) = delete;
  TAsk& operator=(const TAsk&) = delete;

  using TResultPtr = TObjectPtr<GAsyncResult>;

  // Starts one asynchronous call, start(callback, data), and waits for its
  // result while the windows redraw. Null once the deadline has passed: the
  // store counts as no Secret Service from then on. The call is not
  // cancelled, for that would dismiss a prompt of the service, which
  // gnome-keyring does not survive: the prompt stays up, and its late
  // answer is dropped.
  template <class TStart>
  TResultPtr Await(TStart start) {
    TCall call;
    {
      const TOwnContext own;
      start(&OnReady, call.Pending());
    }
    while (!call.Done()) {
      {
        const TOwnContext own;
        Api->MainContextIteration(Context, TRUE);
      }
      if (call.Done()) break;
      if (TClock::now() >= deadline_) {
        UseMemory(NoAnswerText);
        return nullptr;
      }
      if (CredentialPumpHook) CredentialPumpHook();
    }
    return call.Result();
  }

  // The service object, or null where no service answers.
  TObjectPtr<SecretService> Service() {
    TResultPtr result = Await([](GAsyncReadyCallback ready, gpointer data) {
      Api->ServiceGet(SECRET_SERVICE_NONE, nullptr, ready, data);
    });
    if (!result) return nullptr;
    GError* error = nullptr;
    TObjectPtr<SecretService> service(Api->ServiceGetFinish(result.get(), &error));
    if (!Answered(error)) return nullptr;
    return service;
  }

  // Whether a call that ended with error (or none) was answered. Before the
  // service ever answered a failure means there is none; after, it is an
  // error of the service, thrown with libsecret's text, which names the cause
  // and never a password.
  bool Answered(GError* raw) {
    TErrorPtr error(raw);
    if (!error) return true;
    if (Store == TStore::Unknown) {
      UseMemory(NoStoreText);
      return false;
    }
    throw Exception(FailurePrefix + std::string(error->message));
  }

  // A prompt that was dismissed or could not be shown; why tells what that
  // means for the passwords the service keeps.
  static bool Refused(GError* raw, const char* why) {
    TErrorPtr error(raw);
    UseMemory(why);
    return false;
  }

  // The service answered a real call.
  static void Reached() { Store = TStore::Service; }

 private:
  TClock::time_point deadline_;
};

// Each of these asks the service and is false where the store counts as no
// Secret Service, so memory serves the call.

bool LookupInService(TAsk& ask, const std::string& key, std::string& password) {
  const TObjectPtr<SecretService> service = ask.Service();
  if (!service) return false;
  const auto attributes = Attributes(key);
  TAsk::TResultPtr result = ask.Await([&](GAsyncReadyCallback ready, gpointer data) {
    Api->ServiceSearch(service.get(), SearchSchema(), attributes.get(), SECRET_SEARCH_ALL, nullptr, ready, data);
  });
  if (!result) return false;
  GError* error = nullptr;
  const TObjectListPtr items(Api->ServiceSearchFinish(service.get(), result.get(), &error));
  if (!ask.Answered(error)) return false;
  TAsk::Reached();

  SecretItem* item = nullptr;
  for (GList* entry = items.get(); entry && !item; entry = entry->next) {
    if (!Api->ItemGetLocked(static_cast<SecretItem*>(entry->data))) item = static_cast<SecretItem*>(entry->data);
  }
  TObjectListPtr unlocked;
  if (!item && items) {
    // Only locked entries: the service asks the user to unlock them.
    result = ask.Await([&](GAsyncReadyCallback ready, gpointer data) {
      Api->ServiceUnlock(service.get(), items.get(), nullptr, ready, data);
    });
    if (!result) return false;
    GList* list = nullptr;
    const gint count = Api->ServiceUnlockFinish(service.get(), result.get(), &list, &error);
    unlocked.reset(list);
    if (count <= 0 || !list) return TAsk::Refused(error, LockedText);
    TErrorPtr ignored(error);
    item = static_cast<SecretItem*>(list->data);
  }
  password.clear();
  if (!item) return true;

  result = ask.Await([&](GAsyncReadyCallback ready, gpointer data) {
    Api->ItemLoadSecret(item, nullptr, ready, data);
  });
  if (!result) return false;
  Api->ItemLoadSecretFinish(item, result.get(), &error);
  if (!ask.Answered(error)) return false;
  const TValuePtr value(Api->ItemGetSecret(item));
  if (value) {
    gsize length = 0;
    const gchar* bytes = Api->ValueGet(value.get(), &length);
    password.assign(bytes, length);
  }
  return true;
}

bool KeepInService(TAsk& ask, const std::string& key, const std::string& password) {
  const TObjectPtr<SecretService> service = ask.Service();
  if (!service) return false;
  TAsk::TResultPtr result = ask.Await([&](GAsyncReadyCallback ready, gpointer data) {
    Api->CollectionForAlias(service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, ready, data);
  });
  if (!result) return false;
  GError* error = nullptr;
  TObjectPtr<SecretCollection> collection(Api->CollectionForAliasFinish(result.get(), &error));
  if (!ask.Answered(error)) return false;
  TAsk::Reached();

  // The default collection is made where there is none and unlocked where it
  // is locked; the service asks the user for both.
  if (!collection) {
    result = ask.Await([&](GAsyncReadyCallback ready, gpointer data) {
      Api->CollectionCreate(service.get(), DefaultCollectionLabel, SECRET_COLLECTION_DEFAULT,
                            SECRET_COLLECTION_CREATE_NONE, nullptr, ready, data);
    });
    if (!result) return false;
    collection.reset(Api->CollectionCreateFinish(result.get(), &error));
    // Without a keyring the service keeps no password to miss.
    if (!collection) return TAsk::Refused(error, nullptr);
    TErrorPtr ignored(error);
  } else if (Api->CollectionGetLocked(collection.get())) {
    GList one{collection.get(), nullptr, nullptr};
    result = ask.Await([&](GAsyncReadyCallback ready, gpointer data) {
      Api->ServiceUnlock(service.get(), &one, nullptr, ready, data);
    });
    if (!result) return false;
    GList* list = nullptr;
    const gint count = Api->ServiceUnlockFinish(service.get(), result.get(), &list, &error);
    const TObjectListPtr unlocked(list);
    if (count <= 0) return TAsk::Refused(error, LockedText);
    TErrorPtr ignored(error);
  }

  const auto attributes = Attributes(key);
  // Stored as bytes: the settings texts are 8-bit, not necessarily UTF-8.
  const TValuePtr value(Api->ValueNew(password.data(), static_cast<gssize>(password.size()), "text/plain"));
  const std::string label = "Quillmont FTP password for " + key;
  result = ask.Await([&](GAsyncReadyCallback ready, gpointer data) {
    Api->ServiceStore(service.get(), PasswordSchema(), attributes.get(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                      value.get(), nullptr, ready, data);
  });
  if (!result) return false;
  Api->ServiceStoreFinish(service.get(), result.get(), &error);
  return ask.Answered(error);
}

bool RemoveInService(TAsk& ask, const std::string& key) {
  const TObjectPtr<SecretService> service = ask.Service();
  if (!service) return false;
  const auto attributes = Attributes(key);
  TAsk::TResultPtr result = ask.Await([&](GAsyncReadyCallback ready, gpointer data) {
    Api->ServiceClear(service.get(), PasswordSchema(), attributes.get(), nullptr, ready, data);
  });
  if (!result) return false;
  GError* error = nullptr;
  Api->ServiceClearFinish(service.get(), result.get(), &error);
  if (!ask.Answered(error)) return false;
  TAsk::Reached();
  return true;
}

// Runs one call in the service; false where memory serves it.
template <class TCall>
bool AskService(TCall call) {
  if (Store == TStore::Memory) return false;
  if (!SecretApi()) {
    UseMemory(NoStoreText);
    return false;
  }
  TAsk ask;
  return call(ask);
}

// Told at the first password that only memory keeps; until a notice is
// installed, the next one tries again.
void TellNoStore() {
  if (NoticeTold || !Notice) return;
  NoticeTold = true;
  Notice(NoStoreNotice);
}

}  // namespace

void StorePassword(const std::string& osPath, const std::string& password) {
  if (password.empty()) {
    RemovePassword(osPath);
    return;
  }
  const std::string key = ResolvedPath(osPath);
  // A copy: while the store is asked a command may change the caller's text.
  const std::string kept = password;
  if (AskService([&](TAsk& ask) { return KeepInService(ask, key, kept); })) return;
  MemoryStore[key] = kept;
  TellNoStore();
}

TPasswordLookup LookupPassword(const std::string& osPath) {
  const std::string key = ResolvedPath(osPath);
  TPasswordLookup lookup;
  if (AskService([&](TAsk& ask) { return LookupInService(ask, key, lookup.Password); })) return lookup;
  const auto found = MemoryStore.find(key);
  if (found != MemoryStore.end()) {
    lookup.Password = found->second;
  } else if (Unavailable) {
    lookup.Unavailable = Unavailable;
  }
  return lookup;
}

void RemovePassword(const std::string& osPath) {
  const std::string key = ResolvedPath(osPath);
  if (AskService([&](TAsk& ask) { return RemoveInService(ask, key); })) return;
  MemoryStore[key].clear();
}

bool CredentialCallWaiting() { return Waiting; }

void SetCredentialNotice(std::function<void(const std::string&)> notice) { Notice = std::move(notice); }

void ResetCredentialStoreForTests() {
  // As in a new process, libsecret makes its service object afresh.
  if (Api) Api->ServiceDisconnect();
  Store = TStore::Unknown;
  Unavailable = nullptr;
  MemoryStore.clear();
  NoticeTold = false;
  Api = nullptr;
}
