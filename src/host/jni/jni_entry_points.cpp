// The native side of the host activity: JNI_OnLoad installs the JNI backend of the
// Java-call helper, and each Java_com_tavrin_wicketquest_MainActivity_<callback>
// forwards one host callback to host_callbacks.h. The activity must call them on the
// game thread.
#include <jni.h>

#include <memory>

#include "engine/java_call.h"
#include "host/host_callbacks.h"
#include "host/host_calls.h"
#include "host/jni/jni_backend.h"

namespace host::jni {

namespace {
// Owns the backend, while JavaCall is given only a plain pointer to it. The two must therefore be
// set and cleared in the right order.
std::unique_ptr<JniJavaBackend> g_backend;
}  // namespace

JniJavaBackend* installedBackend() { return g_backend.get(); }

}  // namespace host::jni

extern "C" {

// The JVM runs this when it loads the library. The backend is created first, then the activity
// class is cached, and only then is the backend handed to JavaCall, so the first call from the
// engine can find the class already resolved.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  // Returning JNI_ERR makes the JVM refuse the library, so the load fails in Java and no backend
  // is installed.
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  auto& backend = host::jni::g_backend;
  backend = std::make_unique<host::jni::JniJavaBackend>(vm);
  // Resolve the activity class while the loading thread's class loader can see it.
  backend->preloadClass(env, host::kHostClass);
  // Reached even when preloadClass fails, as its result is not checked. The class is then looked
  // up again at the first method search, with the class loader that thread can see.
  engine::JavaCall::shared().setBackend(backend.get());
  return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
  // JavaCall must let go of the pointer before reset destroys the backend, or it would be left
  // pointing at freed memory. The destructor then drops the global class references.
  engine::JavaCall::shared().setBackend(nullptr);
  host::jni::g_backend.reset();
}

// The JVM binds this function by its name, built from the Java package, class and method. Renaming
// either side alone breaks the link, and Java then gets an UnsatisfiedLinkError at the first call.
// The jclass parameter means the Java method is declared static.
JNIEXPORT void JNICALL Java_com_tavrin_wicketquest_MainActivity_onRewardCampaignActive(JNIEnv*,
                                                                                     jclass) {
  host::onRewardCampaignActive();
}

JNIEXPORT void JNICALL Java_com_tavrin_wicketquest_MainActivity_cppAfterFrndList(JNIEnv* env,
                                                                               jclass,
                                                                               jstring text) {
  // The text is converted to a std::string of its own before it is forwarded, so nothing behind
  // this point depends on the Java string. A null from Java arrives as the empty text and is still
  // posted.
  host::cppAfterFrndList(host::jni::toUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_tavrin_wicketquest_MainActivity_cppAfterFrndList2(JNIEnv* env,
                                                                                jclass,
                                                                                jstring text) {
  host::cppAfterFrndList2(host::jni::toUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_tavrin_wicketquest_MainActivity_onResultInApp(JNIEnv* env, jclass,
                                                                            jstring text) {
  host::onResultInApp(host::jni::toUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_tavrin_wicketquest_MainActivity_onIncentVideoPlayed(JNIEnv*,
                                                                                  jclass) {
  host::onIncentVideoPlayed();
}

JNIEXPORT void JNICALL Java_com_tavrin_wicketquest_MainActivity_onUpdateMyVuduDarav(JNIEnv*,
                                                                                  jclass) {
  // The notification posted has a different name from this entry point: observers must listen for
  // notify::kCoinsUpdated.
  host::onUpdateMyVuduDarav();
}

JNIEXPORT void JNICALL Java_com_tavrin_wicketquest_MainActivity_onBee7OffersAvailable(
    JNIEnv*, jclass, jboolean available) {
  // A jboolean is an 8-bit number, not a C++ bool. The comparison accepts only JNI_TRUE, which is
  // 1, so another nonzero value such as 2 would count as false.
  host::onBee7OffersAvailable(available == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_tavrin_wicketquest_MainActivity_onFBButtonClicked(JNIEnv* env,
                                                                                jclass,
                                                                                jstring text) {
  host::onFBButtonClicked(host::jni::toUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_tavrin_wicketquest_MainActivity_onFBInviteResponse(JNIEnv* env,
                                                                                 jclass,
                                                                                 jstring text) {
  // The response stays text all the way; nothing here parses it as a number, so an observer that
  // needs one has to convert it.
  host::onFBInviteResponse(host::jni::toUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_tavrin_wicketquest_MainActivity_onInterstitialDismiss(JNIEnv*,
                                                                                    jclass) {
  host::onInterstitialDismiss();
}

}  // extern "C"
