// The Java-call helper: how native code reaches static methods of the host's Java
// classes by class name, method name and JNI signature.
//
// Owns: the method registry (C++ callables standing in for static Java methods, used
// by the desktop host and by tests) and the choice of backend. On a phone a JNI backend
// resolves real static Java methods instead; it is installed with setBackend().
// Depends on: nothing.
//
// Values are the few simple kinds the game passes: Java boolean, int, float and
// String (as UTF-8 text). A method that cannot be found is reported as absent, never
// as an error: callers skip it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

namespace engine {

/// The Java types a signature may name.
enum class JavaType { Void, Boolean, Int, Float, String };

/// One argument or result. std::monostate stands for "no value" (a void result).
using JavaValue = std::variant<std::monostate, bool, int, float, std::string>;
using JavaArgs = std::vector<JavaValue>;

/// The kind of a value (std::monostate is Void).
JavaType javaTypeOf(const JavaValue& value);

/// Readable form of a value for logs and call records: 3, true, 1.5, "text", or nothing for void.
std::string javaValueToString(const JavaValue& value);

/// A parsed JNI method signature such as "(ILjava/lang/String;)Z".
struct JavaSignature {
  std::vector<JavaType> arguments;
  JavaType result = JavaType::Void;

  /// Parses `text`; nullopt when it is malformed or names a type outside JavaType.
  static std::optional<JavaSignature> parse(std::string_view text);
  /// True when `args` has exactly the argument kinds of this signature.
  bool accepts(const JavaArgs& args) const;
  bool operator==(const JavaSignature&) const = default;
};

/// A resolved static method. Owned by whoever looked it up; valid while its backend lives.
class JavaMethod {
 public:
  virtual ~JavaMethod() = default;
  /// The signature the method was looked up with.
  virtual const JavaSignature& signature() const = 0;
  /// Calls the method. Arguments that do not match the signature are not passed: the
  /// call is skipped and a default result (false, 0, 0.0, "" or void) is returned. A
  /// Java exception thrown by the method is cleared and yields the default result too.
  virtual JavaValue call(const JavaArgs& args) = 0;
};

/// Where static methods are resolved: the registry below, or a JNI backend.
class JavaBackend {
 public:
  virtual ~JavaBackend() = default;
  /// Resolves `className`.`methodName` with the JNI `signature` (class names use '/').
  /// Returns null when the class, the method or that signature does not exist.
  virtual std::unique_ptr<JavaMethod> findStaticMethod(const std::string& className,
                                                       const std::string& methodName,
                                                       const std::string& signature) = 0;
};

/// C++ callables registered as static methods. Used as the backend when no JNI backend
/// is installed (desktop and tests).
class JavaRegistry : public JavaBackend {
 public:
  /// The C++ body of a registered method: receives arguments already checked against the
  /// signature and returns a value of the signature's result kind.
  using Function = std::function<JavaValue(const JavaArgs& args)>;

  /// Registers (or replaces) the method. Returns false, registering nothing, when the
  /// signature is malformed or `function` is empty.
  bool registerStaticMethod(const std::string& className, const std::string& methodName,
                            const std::string& signature, Function function);
  /// Removes one method (no effect when absent).
  void unregisterStaticMethod(const std::string& className, const std::string& methodName,
                              const std::string& signature);
  /// Removes every method registered under `className`.
  void unregisterClass(const std::string& className);
  /// Removes everything.
  void clear();
  /// True when exactly this class, name and signature is registered.
  bool hasStaticMethod(const std::string& className, const std::string& methodName,
                       const std::string& signature) const;

  /// The returned method shares the registered callable, so it stays callable even if
  /// the entry is later replaced or removed.
  std::unique_ptr<JavaMethod> findStaticMethod(const std::string& className,
                                               const std::string& methodName,
                                               const std::string& signature) override;

 private:
  struct Entry {
    JavaSignature signature;
    std::shared_ptr<Function> function;
  };
  using Key = std::tuple<std::string, std::string, std::string>;
  std::map<Key, Entry> m_methods;
};

/// The process-wide entry point callers use.
class JavaCall {
 public:
  /// The process-wide helper. Lives for the whole process.
  static JavaCall& shared();

  /// The registry (always present; the backend while no other one is installed).
  JavaRegistry& registry() { return m_registry; }
  /// Installs `backend` (not owned; it must outlive its installation). Null restores the registry.
  void setBackend(JavaBackend* backend) { m_backend = backend; }
  /// The backend in use.
  JavaBackend& backend() { return m_backend ? *m_backend : m_registry; }

  /// Looks the static method up through the backend in use; null when absent.
  std::unique_ptr<JavaMethod> findStaticMethod(const std::string& className,
                                               const std::string& methodName,
                                               const std::string& signature);
  /// Looks the method up and calls it with `args`. nullopt when the method is absent;
  /// otherwise the method's result (std::monostate for void methods).
  std::optional<JavaValue> callStaticMethod(const std::string& className,
                                            const std::string& methodName,
                                            const std::string& signature, const JavaArgs& args);

 private:
  JavaRegistry m_registry;
  JavaBackend* m_backend = nullptr;  // not owned
};

/// The default result of a method returning `type` (false, 0, 0.0f, "" or void).
JavaValue defaultJavaValue(JavaType type);

}  // namespace engine
