// Both directions of the host bridge through a real JVM: the game's outbound wrappers
// reach the test activity's static Java methods, and the activity's calls into the
// native callbacks post the game's notifications. One JVM per process, so the whole
// executable shares one environment.
#include <jni.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/java_call.h"
#include "engine/notification_center.h"
#include "engine/ref.h"
#include "engine/text_object.h"
#include "host/host_callbacks.h"
#include "host/host_calls.h"
#include "host/jni/jni_backend.h"

namespace {

JavaVM* g_vm = nullptr;
// A JNIEnv belongs to one thread, here the one that creates the JVM, so the helpers below must run
// on that same thread.
JNIEnv* g_env = nullptr;
jclass g_activity = nullptr;  // global reference

// googletest runs SetUp once before the first test, and a fatal failure in it keeps the tests from
// running with null globals.
class JvmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The options hold bare pointers into classPath and library, so both strings must stay alive
    // until JNI_CreateJavaVM returns.
    std::string classPath = std::string("-Djava.class.path=") + TC_JVM_CLASS_DIR;
    std::string library = std::string("-Dtc.jni.library=") + TC_JNI_LIBRARY;
    JavaVMOption options[3];
    options[0].optionString = const_cast<char*>(classPath.c_str());
    options[1].optionString = const_cast<char*>(library.c_str());
    options[2].optionString = const_cast<char*>("-Xrs");  // leave the process's signals alone
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 3;
    args.options = options;
    // An option the JVM does not recognise makes creation fail instead of being dropped unnoticed.
    args.ignoreUnrecognized = JNI_FALSE;
    ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&g_env), &args), JNI_OK);
    jclass local = g_env->FindClass("com/tavrin/wicketquest/MainActivity");
    ASSERT_NE(local, nullptr);
    g_activity = static_cast<jclass>(g_env->NewGlobalRef(local));
    g_env->DeleteLocalRef(local);
    // Initialising the class loads the game library, whose JNI_OnLoad installs the backend.
    jmethodID ready = g_env->GetStaticMethodID(g_activity, "ready", "()V");
    // GetStaticMethodID initialises a class that is not yet initialised, so a library that fails
    // to load already shows up here as a null id, before ready is called.
    ASSERT_NE(ready, nullptr);
    g_env->CallStaticVoidMethod(g_activity, ready);
    ASSERT_FALSE(g_env->ExceptionCheck());
  }
  // The JVM is not destroyed: it cannot be recreated and tearing it down under the
  // sanitizers only adds noise; the process ends right after.
};

// The initialiser runs before main, so the environment is registered before the tests start.
// googletest takes ownership of the object and deletes it, so nothing here may.
const ::testing::Environment* const g_jvmEnvironment =
    ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Returns the calls the Java side has recorded, one per line with no newline after the last, and
// leaves the record empty. Tests call it first and drop the result, so that calls left by an
// earlier test are not counted as theirs.
std::string takeCalls() {
  jmethodID m = g_env->GetStaticMethodID(g_activity, "takeCalls", "()Ljava/lang/String;");
  auto s = static_cast<jstring>(g_env->CallStaticObjectMethod(g_activity, m));
  std::string out = host::jni::toUtf8(g_env, s);
  g_env->DeleteLocalRef(s);
  return out;
}

// Sets the static Java field that the Boolean methods answer with. It keeps its value from test to
// test, so a test that depends on it sets it first.
void setAnswer(bool value) {
  jfieldID f = g_env->GetStaticFieldID(g_activity, "answer", "Z");
  g_env->SetStaticBooleanField(g_activity, f, value ? JNI_TRUE : JNI_FALSE);
}

// Calls MainActivity.fire(name, text) — the Java side invoking a native callback.
void fire(const std::string& name, const std::optional<std::string>& text) {
  jmethodID m =
      g_env->GetStaticMethodID(g_activity, "fire", "(Ljava/lang/String;Ljava/lang/String;)V");
  jstring jname = host::jni::newJavaString(g_env, name);
  // No text becomes a Java null, which the callbacks may treat differently from an empty string.
  jstring jtext = text ? host::jni::newJavaString(g_env, *text) : nullptr;
  g_env->CallStaticVoidMethod(g_activity, m, jname, jtext);
  // A fatal assertion leaves only this function, not the calling test, which goes on to its own
  // check of what was posted.
  ASSERT_FALSE(g_env->ExceptionCheck());
  g_env->DeleteLocalRef(jname);
  if (jtext) g_env->DeleteLocalRef(jtext);
}

// A missing text means the notification carried no text object; an empty string means it carried
// one with nothing in it.
struct Posted {
  std::string name;
  std::optional<std::string> text;
};

// Listens to the notification of every entry in hostCallbacks() and keeps the posts in order of
// arrival. Because it hears them all, a test that expects exactly one post also shows that no
// other callback's notification went out.
class PostRecorder {
 public:
  PostRecorder() : m_target(new engine::Ref()) {
    for (const host::HostCallback& cb : host::hostCallbacks()) {
      std::string name = cb.notification;
      // Each observer keeps its own copy of the name, as it outlives this loop's variables.
      engine::NotificationCenter::shared().addObserver(
          m_target,
          [this, name](engine::Ref* o) {
            Posted p{name, std::nullopt};
            // dynamic_cast of a null pointer gives null, so a post without an object leaves text
            // unset.
            if (auto* t = dynamic_cast<engine::TextObject*>(o)) p.text = t->getText();
            posted.push_back(p);
          },
          name);
    }
  }
  // The observers hold this recorder's address and the notification center outlives it, so they
  // must be gone before the object is. The target is released only after its observers have been
  // removed.
  ~PostRecorder() {
    engine::NotificationCenter::shared().removeAllObservers(m_target);
    m_target->release();
    engine::AutoreleasePool::shared().drain();
  }
  std::vector<Posted> posted;

 private:
  engine::Ref* m_target;
};

TEST(HostJvm, LibraryLoadInstallsTheJniBackend) {
  ASSERT_NE(host::jni::installedBackend(), nullptr);
  // The cast turns the installed backend into the base type before comparing, so this checks that
  // both are the same object.
  EXPECT_EQ(&engine::JavaCall::shared().backend(),
            static_cast<engine::JavaBackend*>(host::jni::installedBackend()));
}

TEST(HostJvm, WrappersReachTheJavaMethodsWithTheirArguments) {
  takeCalls();
  host::doPurchase(4);
  host::socialWrapper_openLeaderboard(-1);
  // Ten different values, one of them negative and the last the largest 32-bit int, so a swapped,
  // dropped or narrowed argument changes the recorded line.
  host::socialWrapper_scorePost(1, -2, 3, 40, 500, 6000, 70000, 800000, 9000000, 2147483647);
  host::openMyUrl("https://example.invalid/p?x=1&y=\xc3\xa9");
  // The bat is a four-byte UTF-8 character. JNI's own modified UTF-8 has no four-byte form, so it
  // arrives intact only if the text is really converted to UTF-16.
  host::FlurryWithEventParam("_ECONOMY", "_SPEND",
                             "Vs \xe0\xa4\xb0\xe0\xa4\xbe\xe0\xa4\xb9\xe0\xa5\x81\xe0\xa4\xb2 "
                             "\xf0\x9f\x8f\x8f");
  // Empty arguments must still arrive as strings: the record shows (||), with nothing between the
  // separators.
  host::FlurryWithEventParam("", "", "");
  host::showTNC();
  EXPECT_EQ(takeCalls(),
            "doPurchase(4)\n"
            "socialWrapper_openLeaderboard(-1)\n"
            "socialWrapper_scorePost(1,-2,3,40,500,6000,70000,800000,9000000,2147483647)\n"
            "openMyUrl(https://example.invalid/p?x=1&y=\xc3\xa9)\n"
            "FlurryWithEventParam(_ECONOMY|_SPEND|Vs \xe0\xa4\xb0\xe0\xa4\xbe\xe0\xa4\xb9\xe0\xa5"
            "\x81\xe0\xa4\xb2 \xf0\x9f\x8f\x8f)\n"
            "FlurryWithEventParam(||)\n"
            "showTNC()");
  EXPECT_FALSE(g_env->ExceptionCheck());
}

TEST(HostJvm, BooleanWrappersReturnWhatJavaAnswers) {
  takeCalls();
  // Both answers are tried, so a wrapper that returned a constant would fail one of the rounds.
  for (bool answer : {true, false}) {
    setAnswer(answer);
    EXPECT_EQ(host::showFullScreenAd("after_3_over"), answer);
    EXPECT_EQ(host::checkNetworkWithMsg(true), answer);
    EXPECT_EQ(host::checkNetworkWithMsg(false), answer);
    EXPECT_EQ(host::isBrandingEnabled(), answer);
  }
  setAnswer(true);
  EXPECT_EQ(takeCalls(),
            "showFullScreenAd(after_3_over)\ncheckNetworkWithMsg(true)\n"
            "checkNetworkWithMsg(false)\nisBrandingEnabled()\n"
            "showFullScreenAd(after_3_over)\ncheckNetworkWithMsg(true)\n"
            "checkNetworkWithMsg(false)\nisBrandingEnabled()");
}

TEST(HostJvm, MethodsTheClassLacksAreSkippedSilently) {
  takeCalls();
  // With Java set to answer true, the false expected from the absent method can only come from the
  // wrapper's own fallback.
  setAnswer(true);
  host::getRandomBuddy();                         // absent
  EXPECT_FALSE(host::isRewardCampaignActive());   // absent Boolean
  // JNI looks methods up by exact name and signature, so a method taking a long is not found by a
  // lookup for an int.
  host::openReward(10);                           // present only as openReward(long)
  host::shareText();                              // present only as an instance method
  // A failed lookup raises NoSuchMethodError. Left pending, it would make most later JNI calls
  // invalid, so the wrappers have to clear it.
  EXPECT_FALSE(g_env->ExceptionCheck());
  EXPECT_EQ(takeCalls(), "");
  // The lookups left the JVM usable.
  host::doPurchase(0);
  EXPECT_EQ(takeCalls(), "doPurchase(0)");
}

TEST(HostJvm, MethodThatThrowsYieldsFalseAndClearsTheException) {
  takeCalls();
  EXPECT_FALSE(host::isVideoAvailableToPlay());
  EXPECT_FALSE(g_env->ExceptionCheck());
  // The call was recorded, so the method was found and entered; the false comes from the exception
  // and not from a failed lookup.
  EXPECT_EQ(takeCalls(), "isVideoAvailableToPlay()");
}

// Java calls the native callback while playIncentVideo is still running, so the post is checked
// straight after the wrapper returns, with no waiting or frame loop between.
TEST(HostJvm, AnswerFromInsideTheCallPostsBeforeTheWrapperReturns) {
  PostRecorder rec;
  host::playIncentVideo("in_app_video");
  ASSERT_EQ(rec.posted.size(), 1u);
  EXPECT_EQ(rec.posted[0].name, "onIncentVideoPlayed");
  EXPECT_EQ(rec.posted[0].text, std::nullopt);
  EXPECT_EQ(takeCalls(), "playIncentVideo(in_app_video)");
}

// callback and notification are separate fields because they can differ: onFBButtonClicked posts
// isFBLoggedInStatus.
struct CallbackCase {
  const char* callback;
  std::optional<std::string> argument;  // nullopt: Java passes null
  const char* notification;
  std::optional<std::string> text;      // nullopt: posted with no object
};

void PrintTo(const CallbackCase& c, std::ostream* os) {
  *os << c.callback << "(" << c.argument.value_or("null") << ")";
}

class HostJvmCallback : public ::testing::TestWithParam<CallbackCase> {};

TEST_P(HostJvmCallback, JavaCallingTheNativeCallbackPostsItsNotificationWithTheText) {
  const CallbackCase& c = GetParam();
  PostRecorder rec;
  fire(c.callback, c.argument);
  // Fatal, because the lines below index the first entry.
  ASSERT_EQ(rec.posted.size(), 1u);
  EXPECT_EQ(rec.posted[0].name, c.notification);
  EXPECT_EQ(rec.posted[0].text, c.text);
}

const std::string kName = "Asha \xe2\x9c\x93 \xf0\x9f\x8f\x8f";  // a check mark and a cricket bat

// A null argument has two outcomes: onResultInApp posts an empty text, while onIncentVideoPlayed
// posts no object at all. Text with a separator in it, as in the cppAfterFrndList2 case, is passed
// on whole and not split.
INSTANTIATE_TEST_SUITE_P(
    EveryCallback, HostJvmCallback,
    ::testing::Values(
        CallbackCase{"onRewardCampaignActive", std::nullopt, "onRewardCampaignActive",
                     std::nullopt},
        CallbackCase{"cppAfterFrndList", kName, "cppAfterFrndList", kName},
        CallbackCase{"cppAfterFrndList2", std::string("Ravi|57"), "cppAfterFrndList2",
                     std::string("Ravi|57")},
        CallbackCase{"onResultInApp", std::string("SUCCESS"), "onResultInApp",
                     std::string("SUCCESS")},
        CallbackCase{"onResultInApp", std::nullopt, "onResultInApp", std::string("")},
        CallbackCase{"onIncentVideoPlayed", std::nullopt, "onIncentVideoPlayed", std::nullopt},
        CallbackCase{"onUpdateMyVuduDarav", std::nullopt, "onCoinsUpdatedByBranchOrBee7",
                     std::nullopt},
        CallbackCase{"onBee7OffersAvailable", std::string("true"), "isBee7OffersAvailable",
                     std::string("true")},
        CallbackCase{"onBee7OffersAvailable", std::string("false"), "isBee7OffersAvailable",
                     std::string("false")},
        CallbackCase{"onFBButtonClicked", std::string("false"), "isFBLoggedInStatus",
                     std::string("false")},
        CallbackCase{"onFBButtonClicked", std::string("true"), "isFBLoggedInStatus",
                     std::string("true")},
        CallbackCase{"onFBInviteResponse", std::string("3"), "onFBInviteResponse",
                     std::string("3")},
        CallbackCase{"onInterstitialDismiss", std::nullopt, "onInterstitialDismiss",
                     std::nullopt}));

}  // namespace
