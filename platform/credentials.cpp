// FTP passwords in the Secret Service, one entry per settings file, or in
// memory for the run where no Secret Service answers.
#include "platform/credentials.h"

#include "platform/errors.h"

#include <libsecret/secret.h>

#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

namespace {

constexpr const char* KeyAttribute = "settings-file";
constexpr const char* NoStoreNotice =
    "No credential store is available: the FTP password will not be kept after the program ends.";

enum class TStore { Unknown, Service, Memory };

TStore Store = TStore::Unknown;
std::map<std::string, std::string> MemoryStore;
std::function<void(const std::string&)> Notice;
bool NoticeTold = false;

const SecretSchema* PasswordSchema() {
  static const SecretSchema schema = [] {
    SecretSchema s{};
    s.name = "org.quillmont.Password";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {KeyAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &schema;
}

struct TErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using TErrorPtr = std::unique_ptr<GError, TErrorFree>;

struct TValueUnref {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using TValuePtr = std::unique_ptr<SecretValue, TValueUnref>;

// A failure of a service that answered before; libsecret's text names the
// cause and never a password.
void RaiseIfFailed(GError* raw) {
  TErrorPtr error(raw);
  if (error) throw Exception(std::string("The credential store failed: ") + error->message);
}

// Asks once whether a Secret Service answers on the session bus; opening a
// session is a real call to the service, not only a look at the bus.
bool ServiceAnswers() {
  if (Store == TStore::Unknown) {
    GError* raw = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &raw);
    TErrorPtr error(raw);
    if (service) g_object_unref(service);
    Store = error || !service ? TStore::Memory : TStore::Service;
  }
  return Store == TStore::Service;
}

// Told at the first password that only memory keeps; until a notice is
// installed, the next one tries again.
void TellNoStore() {
  if (NoticeTold || !Notice) return;
  NoticeTold = true;
  Notice(NoStoreNotice);
}

}  // namespace

std::string CredentialKey(const std::string& osPath) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(osPath, ec);
  if (ec) path = osPath;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
  if (ec) return path.lexically_normal().string();
  return canonical.string();
}

void KeepPassword(const std::string& osPath, const std::string& password) {
  if (password.empty()) {
    RemovePassword(osPath);
    return;
  }
  const std::string key = CredentialKey(osPath);
  if (!ServiceAnswers()) {
    MemoryStore[key] = password;
    TellNoStore();
    return;
  }
  // Stored as bytes: the settings texts are 8-bit, not necessarily UTF-8.
  TValuePtr value(secret_value_new(password.data(), static_cast<gssize>(password.size()), "text/plain"));
  const std::string label = "Quillmont FTP password for " + key;
  GError* error = nullptr;
  secret_password_store_binary_sync(PasswordSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.get(),
                                    nullptr, &error, KeyAttribute, key.c_str(), nullptr);
  RaiseIfFailed(error);
}

std::string LookupPassword(const std::string& osPath) {
  const std::string key = CredentialKey(osPath);
  if (!ServiceAnswers()) {
    const auto found = MemoryStore.find(key);
    return found == MemoryStore.end() ? std::string() : found->second;
  }
  GError* error = nullptr;
  TValuePtr value(
      secret_password_lookup_binary_sync(PasswordSchema(), nullptr, &error, KeyAttribute, key.c_str(), nullptr));
  RaiseIfFailed(error);
  if (!value) return std::string();
  gsize length = 0;
  const gchar* bytes = secret_value_get(value.get(), &length);
  return std::string(bytes, length);
}

void RemovePassword(const std::string& osPath) {
  const std::string key = CredentialKey(osPath);
  if (!ServiceAnswers()) {
    MemoryStore.erase(key);
    return;
  }
  GError* error = nullptr;
  secret_password_clear_sync(PasswordSchema(), nullptr, &error, KeyAttribute, key.c_str(), nullptr);
  RaiseIfFailed(error);
}

void SetCredentialNotice(std::function<void(const std::string&)> notice) { Notice = std::move(notice); }

void ResetCredentialStoreForTests() {
  Store = TStore::Unknown;
  MemoryStore.clear();
  NoticeTold = false;
}
