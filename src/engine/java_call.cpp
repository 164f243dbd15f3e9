/*
 * Resolves and calls static methods named by class, method and JNI signature. JavaCall passes each
 * lookup to the backend in use; the registry answers from a map and wraps the stored callable in a
 * RegisteredMethod. The signature text is parsed once, at registration, and the parsed form then
 * guards each call: wrong arguments never reach the callable, and a result of the wrong kind is
 * replaced by the default.
 */
#include "engine/java_call.h"

#include <cstdio>

namespace engine {

// The numbers follow the order of the alternatives in JavaValue, so reordering that variant means
// changing these cases as well. Index 0, the empty value, falls to Void.
JavaType javaTypeOf(const JavaValue& value) {
  switch (value.index()) {
    case 1: return JavaType::Boolean;
    case 2: return JavaType::Int;
    case 3: return JavaType::Float;
    case 4: return JavaType::String;
    default: return JavaType::Void;
  }
}

std::string javaValueToString(const JavaValue& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    char buf[32];
    // %g keeps six significant digits and drops trailing zeros: 1.5 prints as 1.5, while 16777216
    // prints as 1.67772e+07.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(*f));
    return buf;
  }
  // The quotes set the text "3" apart from the number 3. Quotes inside the text are not escaped.
  if (const std::string* s = std::get_if<std::string>(&value)) return "\"" + *s + "\"";
  return {};
}

JavaValue defaultJavaValue(JavaType type) {
  switch (type) {
    case JavaType::Boolean: return false;
    case JavaType::Int: return 0;
    case JavaType::Float: return 0.0f;
    case JavaType::String: return std::string();
    case JavaType::Void: break;
  }
  return std::monostate{};
}

namespace {

// Reads one field type at `pos`; advances `pos`. Object types other than String and
// every array or wide type are outside what the game passes, so they fail the parse.
std::optional<JavaType> parseType(std::string_view text, std::size_t& pos, bool allowVoid) {
  // Catches a signature that ends too early, such as "()" with no result type.
  if (pos >= text.size()) return std::nullopt;
  char c = text[pos++];
  switch (c) {
    case 'Z': return JavaType::Boolean;
    case 'I': return JavaType::Int;
    case 'F': return JavaType::Float;
    case 'V':
      if (allowVoid) return JavaType::Void;
      return std::nullopt;
    case 'L': {
      // pos is already past the 'L', so the name runs from here up to the semicolon, which is
      // consumed but not part of it.
      std::size_t end = text.find(';', pos);
      if (end == std::string_view::npos) return std::nullopt;
      std::string_view name = text.substr(pos, end - pos);
      pos = end + 1;
      if (name == "java/lang/String") return JavaType::String;
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<JavaSignature> JavaSignature::parse(std::string_view text) {
  if (text.empty() || text[0] != '(') return std::nullopt;
  JavaSignature sig;
  std::size_t pos = 1;
  while (pos < text.size() && text[pos] != ')') {
    // Void is refused as an argument; only the result may be V.
    auto type = parseType(text, pos, false);
    if (!type) return std::nullopt;
    sig.arguments.push_back(*type);
  }
  if (pos >= text.size()) return std::nullopt;  // no ')'
  ++pos;
  auto result = parseType(text, pos, true);
  // The result must be the last character read, so trailing text such as the second V in "()VV"
  // fails the parse.
  if (!result || pos != text.size()) return std::nullopt;
  sig.result = *result;
  return sig;
}

// Kinds must match exactly, with no conversion: an int given for a float parameter is refused.
bool JavaSignature::accepts(const JavaArgs& args) const {
  if (args.size() != arguments.size()) return false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (javaTypeOf(args[i]) != arguments[i]) return false;
  }
  return true;
}

namespace {

// Holds its own copy of the signature and a share of the callable, so it does not point into the
// registry's map. A body may therefore remove its own entry while it is running.
class RegisteredMethod : public JavaMethod {
 public:
  RegisteredMethod(JavaSignature signature, std::shared_ptr<JavaRegistry::Function> function)
      : m_signature(std::move(signature)), m_function(std::move(function)) {}

  const JavaSignature& signature() const override { return m_signature; }

  JavaValue call(const JavaArgs& args) override {
    if (!m_signature.accepts(args)) return defaultJavaValue(m_signature.result);
    JavaValue result = (*m_function)(args);
    // A body answering with the wrong kind must not leak that to callers, who
    // rely on the declared result type.
    if (javaTypeOf(result) != m_signature.result) return defaultJavaValue(m_signature.result);
    return result;
  }

 private:
  JavaSignature m_signature;
  std::shared_ptr<JavaRegistry::Function> m_function;
};

}  // namespace

bool JavaRegistry::registerStaticMethod(const std::string& className, const std::string& methodName,
                                        const std::string& signature, Function function) {
  auto sig = JavaSignature::parse(signature);
  if (!sig || !function) return false;
  // The key holds the signature as text, so overloads of one name live side by side. Replacing an
  // entry makes a new shared callable, and methods looked up earlier keep calling the old one.
  m_methods[Key{className, methodName, signature}] =
      Entry{std::move(*sig), std::make_shared<Function>(std::move(function))};
  return true;
}

void JavaRegistry::unregisterStaticMethod(const std::string& className, const std::string& methodName,
                                          const std::string& signature) {
  m_methods.erase(Key{className, methodName, signature});
}

void JavaRegistry::unregisterClass(const std::string& className) {
  // erase returns the next entry, so the iterator advances by hand only when nothing was removed.
  for (auto it = m_methods.begin(); it != m_methods.end();) {
    if (std::get<0>(it->first) == className) {
      it = m_methods.erase(it);
    } else {
      ++it;
    }
  }
}

void JavaRegistry::clear() { m_methods.clear(); }

bool JavaRegistry::hasStaticMethod(const std::string& className, const std::string& methodName,
                                   const std::string& signature) const {
  return m_methods.count(Key{className, methodName, signature}) != 0;
}

std::unique_ptr<JavaMethod> JavaRegistry::findStaticMethod(const std::string& className,
                                                           const std::string& methodName,
                                                           const std::string& signature) {
  auto it = m_methods.find(Key{className, methodName, signature});
  if (it == m_methods.end()) return nullptr;
  return std::make_unique<RegisteredMethod>(it->second.signature, it->second.function);
}

JavaCall& JavaCall::shared() {
  static JavaCall instance;
  return instance;
}

std::unique_ptr<JavaMethod> JavaCall::findStaticMethod(const std::string& className,
                                                       const std::string& methodName,
                                                       const std::string& signature) {
  // The backend is chosen at each lookup, so setBackend affects the next one; methods already
  // found stay with the backend that made them.
  return backend().findStaticMethod(className, methodName, signature);
}

std::optional<JavaValue> JavaCall::callStaticMethod(const std::string& className,
                                                    const std::string& methodName,
                                                    const std::string& signature,
                                                    const JavaArgs& args) {
  // Looks the method up anew on each call; a frequent caller can hold the result of
  // findStaticMethod instead.
  auto method = findStaticMethod(className, methodName, signature);
  // nullopt means only that the method is absent. Arguments that do not match still give a value,
  // the default of the result type.
  if (!method) return std::nullopt;
  return method->call(args);
}

}  // namespace engine
