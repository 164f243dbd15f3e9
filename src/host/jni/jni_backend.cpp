/*
 * Carries engine calls into the JVM. findStaticMethod parses the signature, takes the class from a
 * cache of global references and returns a JniStaticMethod, which later converts its arguments,
 * makes the call and converts the result back. Both stages ask the backend for the environment of
 * the current thread, because a JNIEnv is valid only on its own thread. Pending Java exceptions
 * are cleared before control returns to the engine, since most JNI functions must not be called
 * while one is pending.
 */
#include "host/jni/jni_backend.h"

#include <vector>

#include "host/utf16.h"

namespace host::jni {

namespace {

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

// Binds a resolved method ID to its class and parsed signature, so that repeated calls need no new
// lookup. The backend is held by reference and supplies the environment at each call.
class JniStaticMethod : public engine::JavaMethod {
 public:
  JniStaticMethod(const JniJavaBackend& backend, jclass cls, jmethodID method,
                  engine::JavaSignature signature)
      : m_backend(backend), m_class(cls), m_method(method), m_signature(std::move(signature)) {}

  const engine::JavaSignature& signature() const override { return m_signature; }

  engine::JavaValue call(const engine::JavaArgs& args) override {
    const engine::JavaValue fallback = engine::defaultJavaValue(m_signature.result);
    // JNI does not check raw jvalue arguments against the method. A wrong count or type would make
    // Java read garbage, so such a call ends here with the default result.
    if (!m_signature.accepts(args)) return fallback;
    JNIEnv* env = m_backend.env();
    if (!env) return fallback;

    // A jvalue is a union, so each argument must be written through the member of its own type: z
    // for bool, i for int, f for float, l for a string reference.
    std::vector<jvalue> values(args.size());
    std::vector<jstring> strings;
    bool ok = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
      const engine::JavaValue& a = args[i];
      if (const bool* b = std::get_if<bool>(&a)) {
        values[i].z = *b ? JNI_TRUE : JNI_FALSE;
      } else if (const int* n = std::get_if<int>(&a)) {
        values[i].i = static_cast<jint>(*n);
      } else if (const float* f = std::get_if<float>(&a)) {
        values[i].f = static_cast<jfloat>(*f);
      } else {
        jstring s = newJavaString(env, std::get<std::string>(a));
        // A failed conversion stops the loop and skips the Java call, yet still reaches the
        // cleanup below, which frees the strings made so far.
        if (!s) {
          ok = false;
          break;
        }
        strings.push_back(s);
        values[i].l = s;
      }
    }

    engine::JavaValue result = fallback;
    if (ok) {
      const jvalue* argv = values.empty() ? nullptr : values.data();
      switch (m_signature.result) {
        case engine::JavaType::Void:
          env->CallStaticVoidMethodA(m_class, m_method, argv);
          break;
        case engine::JavaType::Boolean: {
          jboolean r = env->CallStaticBooleanMethodA(m_class, m_method, argv);
          // After a Java exception the returned value means nothing, so the fallback stays in
          // place.
          if (!env->ExceptionCheck()) result = r == JNI_TRUE;
          break;
        }
        case engine::JavaType::Int: {
          jint r = env->CallStaticIntMethodA(m_class, m_method, argv);
          if (!env->ExceptionCheck()) result = static_cast<int>(r);
          break;
        }
        case engine::JavaType::Float: {
          jfloat r = env->CallStaticFloatMethodA(m_class, m_method, argv);
          if (!env->ExceptionCheck()) result = static_cast<float>(r);
          break;
        }
        case engine::JavaType::String: {
          auto r = static_cast<jstring>(env->CallStaticObjectMethodA(m_class, m_method, argv));
          // The check must come first, because toUtf8 makes JNI calls that are not allowed while
          // an exception is pending. A null string from Java becomes the empty text.
          if (!env->ExceptionCheck()) result = toUtf8(env, r);
          if (r) env->DeleteLocalRef(r);
          break;
        }
      }
    }
    // A throwing host method is treated like a missing one: skipped, default result.
    if (clearException(env)) result = fallback;
    // Local references are otherwise freed only when control returns to Java. A thread that stays
    // in native code would pile them up with every call.
    for (jstring s : strings) env->DeleteLocalRef(s);
    return result;
  }

 private:
  const JniJavaBackend& m_backend;
  jclass m_class;  // global reference owned by the backend
  jmethodID m_method;
  engine::JavaSignature m_signature;
};

}  // namespace

// Goes through UTF-16 because NewStringUTF expects JNI's modified UTF-8, which encodes characters
// above U+FFFF differently. U+1F600, for example, is four bytes in UTF-8 and two units here, and
// the length passed is 2.
jstring newJavaString(JNIEnv* env, const std::string& text) {
  std::u16string u = utf8ToUtf16(text);
  jstring s = env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
  if (!s) clearException(env);  // OutOfMemoryError
  return s;
}

std::string toUtf8(JNIEnv* env, jstring text) {
  if (!text) return {};
  // Counts UTF-16 units, not characters or bytes. The length is passed on explicitly because the
  // array from GetStringChars need not end in a zero.
  const jsize length = env->GetStringLength(text);
  const jchar* chars = env->GetStringChars(text, nullptr);
  if (!chars) {
    clearException(env);
    return {};
  }
  std::string out =
      utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(chars),
                                      static_cast<std::size_t>(length)));
  env->ReleaseStringChars(text, chars);
  return out;
}

JniJavaBackend::JniJavaBackend(JavaVM* vm) : m_vm(vm) {}

JniJavaBackend::~JniJavaBackend() {
  // Uses GetEnv directly instead of env(), so destruction does not attach a thread to the JVM just
  // to drop references.
  JNIEnv* e = nullptr;
  if (m_vm && m_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK && e) {
    for (auto& [name, cls] : m_classes) e->DeleteGlobalRef(cls);
  }
}

JNIEnv* JniJavaBackend::env() const {
  if (!m_vm) return nullptr;
  JNIEnv* e = nullptr;
  jint rc = m_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
  // Only a detached thread is attached; any other error gives null. Once attached, the thread
  // takes the JNI_OK path on its next call.
  if (rc == JNI_EDETACHED) {
    if (m_vm->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) return nullptr;
  } else if (rc != JNI_OK) {
    return nullptr;
  }
  return e;
}

// Returns the cached class or looks it up and caches it. The global reference outlives the current
// native call, works on other threads and keeps the class loaded, which its method IDs depend on.
// A failed lookup is not cached, so the next request tries again.
jclass JniJavaBackend::classFor(JNIEnv* e, const std::string& className) {
  auto it = m_classes.find(className);
  if (it != m_classes.end()) return it->second;
  jclass local = e->FindClass(className.c_str());
  if (clearException(e) || !local) return nullptr;
  auto global = static_cast<jclass>(e->NewGlobalRef(local));
  e->DeleteLocalRef(local);
  if (!global) return nullptr;
  m_classes.emplace(className, global);
  return global;
}

bool JniJavaBackend::preloadClass(JNIEnv* e, const std::string& className) {
  return e && classFor(e, className) != nullptr;
}

std::unique_ptr<engine::JavaMethod> JniJavaBackend::findStaticMethod(const std::string& className,
                                                                     const std::string& methodName,
                                                                     const std::string& signature) {
  auto sig = engine::JavaSignature::parse(signature);
  if (!sig) return nullptr;
  JNIEnv* e = env();
  if (!e) return nullptr;
  jclass cls = classFor(e, className);
  if (!cls) return nullptr;
  // A missing method raises NoSuchMethodError in Java besides returning null, so the exception has
  // to be cleared before any further JNI call.
  jmethodID method = e->GetStaticMethodID(cls, methodName.c_str(), signature.c_str());
  if (clearException(e) || !method) return nullptr;
  return std::make_unique<JniStaticMethod>(*this, cls, method, std::move(*sig));
}

}  // namespace host::jni
