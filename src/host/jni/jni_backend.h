// The JNI backend of the Java-call helper: resolves static methods of the host's
// real Java classes in the running JVM and calls them.
//
// Owns: global references to the classes it has resolved. Depends on: the JNI headers,
// engine/java_call.h, host/utf16.h.
//
// Every JNI failure (class or method missing, an exception thrown by the method) is
// cleared and reported as "no method" or as the default result, so callers skip it
// silently. Calls happen on the game thread; a thread the JVM does not know yet is
// attached on first use.
#pragma once

#include <jni.h>

#include <map>
#include <memory>
#include <string>

#include "engine/java_call.h"

namespace host::jni {

/// Static Java methods resolved through JNI (see the file comment).
class JniJavaBackend : public engine::JavaBackend {
 public:
  /// Uses `vm` (not owned; it lives for the process) for every lookup and call.
  explicit JniJavaBackend(JavaVM* vm);
  /// Drops the class references it holds (when the thread can still reach the JVM).
  ~JniJavaBackend() override;
  JniJavaBackend(const JniJavaBackend&) = delete;
  JniJavaBackend& operator=(const JniJavaBackend&) = delete;

  /// Resolves `className` now, with the class loader of the calling thread. Called from
  /// JNI_OnLoad, whose thread can see the application's classes (threads attached later
  /// see only the system classes). False when the class does not exist.
  bool preloadClass(JNIEnv* env, const std::string& className);

  /// The static method, or null when the class, the name or that signature is missing (the
  /// Java exception is cleared). The method is owned by the caller and uses this backend's
  /// class reference: it must not outlive the backend.
  std::unique_ptr<engine::JavaMethod> findStaticMethod(const std::string& className,
                                                       const std::string& methodName,
                                                       const std::string& signature) override;

  /// The calling thread's JNI environment, attaching the thread when needed; null when
  /// the JVM cannot be reached.
  JNIEnv* env() const;

 private:
  jclass classFor(JNIEnv* env, const std::string& className);

  JavaVM* m_vm;                             // not owned
  std::map<std::string, jclass> m_classes;  // global references
};

/// Java string from UTF-8 text (a new local reference; null when out of memory).
jstring newJavaString(JNIEnv* env, const std::string& text);
/// UTF-8 text of a Java string; a null string gives the empty text.
std::string toUtf8(JNIEnv* env, jstring text);

/// The backend installed by JNI_OnLoad, or null before the library was loaded by a JVM.
JniJavaBackend* installedBackend();

}  // namespace host::jni
