/*
 * Checks how JNI-style descriptors such as "(I)V" are parsed, how C++ callables stored under a
 * class, a name and a descriptor are found and called, and how a shared caller routes calls to a
 * backend. The parser runs over a table of cases. The registry tests get a fresh registry from
 * their fixture, while the routing test works on the process-wide JavaCall::shared() and so has to
 * put back its backend and empty its registry. A method found in a registry stays callable after
 * its entry is gone, which the fake backend here relies on.
 */
#include "engine/java_call.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using engine::JavaArgs;
using engine::JavaCall;
using engine::JavaRegistry;
using engine::JavaSignature;
using engine::JavaType;
using engine::JavaValue;

namespace {

constexpr const char* kClass = "com/example/Host";

// One row of the parser table. `arguments` and `result` are compared only when `valid` is true, so
// rejected rows fill them with placeholders.
struct SignatureCase {
  const char* text;
  bool valid;
  std::vector<JavaType> arguments;
  JavaType result;
};

// gtest picks this overload up by name when it prints a parameter. Without it a failing case would
// be shown as the raw bytes of the struct.
void PrintTo(const SignatureCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class JavaSignatureParse : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(JavaSignatureParse, ReadsArgumentsAndResultOrRejects) {
  const SignatureCase& c = GetParam();
  auto sig = JavaSignature::parse(c.text);
  // Must be an ASSERT: the lines below dereference the optional, which is empty if parsing failed
  // unexpectedly.
  ASSERT_EQ(sig.has_value(), c.valid) << c.text;
  if (!c.valid) return;
  EXPECT_EQ(sig->arguments, c.arguments) << c.text;
  EXPECT_EQ(sig->result, c.result) << c.text;
}

// Accepted rows give one type per argument letter: "(FZ)Ljava/lang/String;" reads as Float,
// Boolean and a String result. Rejected rows each break one rule: no argument list, an unclosed
// list, no result, void as an argument, text after the result, a class name without its semicolon,
// and kinds that are not supported here (other object classes, arrays and long).
INSTANTIATE_TEST_SUITE_P(
    Cases, JavaSignatureParse,
    ::testing::Values(
        SignatureCase{"()V", true, {}, JavaType::Void},
        SignatureCase{"(I)V", true, {JavaType::Int}, JavaType::Void},
        SignatureCase{"(Z)Z", true, {JavaType::Boolean}, JavaType::Boolean},
        SignatureCase{"(Ljava/lang/String;)Z", true, {JavaType::String}, JavaType::Boolean},
        SignatureCase{"(IIIIIIIIII)V", true, std::vector<JavaType>(10, JavaType::Int),
                      JavaType::Void},
        SignatureCase{"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", true,
                      {JavaType::String, JavaType::String, JavaType::String}, JavaType::Void},
        SignatureCase{"(FZ)Ljava/lang/String;", true, {JavaType::Float, JavaType::Boolean},
                      JavaType::String},
        SignatureCase{"()I", true, {}, JavaType::Int},
        SignatureCase{"", false, {}, JavaType::Void},
        SignatureCase{"V", false, {}, JavaType::Void},
        SignatureCase{"(I", false, {}, JavaType::Void},
        SignatureCase{"(I)", false, {}, JavaType::Void},
        SignatureCase{"(V)V", false, {}, JavaType::Void},
        SignatureCase{"(I)VV", false, {}, JavaType::Void},
        SignatureCase{"(Ljava/lang/String)V", false, {}, JavaType::Void},
        SignatureCase{"(Ljava/lang/Object;)V", false, {}, JavaType::Void},
        SignatureCase{"([I)V", false, {}, JavaType::Void},
        SignatureCase{"(J)V", false, {}, JavaType::Void}));

class JavaRegistryTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so entries registered in one are not seen by
  // another.
  JavaRegistry registry;
};

TEST_F(JavaRegistryTest, RegisteredMethodIsFoundByExactNameAndSignatureOnly) {
  // The body can read both ints without checking `a`, because a call whose arguments do not fit
  // the signature never reaches it.
  ASSERT_TRUE(registry.registerStaticMethod(kClass, "add", "(II)I", [](const JavaArgs& a) {
    return JavaValue(std::get<int>(a[0]) + std::get<int>(a[1]));
  }));
  auto method = registry.findStaticMethod(kClass, "add", "(II)I");
  ASSERT_NE(method, nullptr);
  EXPECT_EQ(method->call({2, 3}), JavaValue(5));

  // Each lookup differs from the registered key in one part: the descriptor, the case of the name,
  // then the class.
  EXPECT_EQ(registry.findStaticMethod(kClass, "add", "(I)I"), nullptr);
  EXPECT_EQ(registry.findStaticMethod(kClass, "Add", "(II)I"), nullptr);
  EXPECT_EQ(registry.findStaticMethod("com/example/Other", "add", "(II)I"), nullptr);
}

TEST_F(JavaRegistryTest, RejectsMalformedSignatureAndEmptyBody) {
  EXPECT_FALSE(registry.registerStaticMethod(kClass, "f", "(I", [](const JavaArgs&) {
    return JavaValue();
  }));
  EXPECT_FALSE(registry.registerStaticMethod(kClass, "g", "()V", nullptr));
  // A refused registration must leave no entry behind, not even one that only hasStaticMethod
  // would see.
  EXPECT_FALSE(registry.hasStaticMethod(kClass, "f", "(I"));
  EXPECT_FALSE(registry.hasStaticMethod(kClass, "g", "()V"));
}

TEST_F(JavaRegistryTest, MismatchedArgumentsSkipTheBodyAndYieldTheDefault) {
  int calls = 0;
  registry.registerStaticMethod(kClass, "check", "(Ljava/lang/String;)Z",
                                [&](const JavaArgs&) {
                                  ++calls;
                                  // Answers true because the default for a boolean result is
                                  // false, so the checks can tell a body that ran from one that
                                  // was skipped.
                                  return JavaValue(true);
                                });
  auto method = registry.findStaticMethod(kClass, "check", "(Ljava/lang/String;)Z");
  ASSERT_NE(method, nullptr);
  // Too few arguments, then the wrong type, then too many.
  EXPECT_EQ(method->call({}), JavaValue(false));
  EXPECT_EQ(method->call({7}), JavaValue(false));
  EXPECT_EQ(method->call({std::string("a"), std::string("b")}), JavaValue(false));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(method->call({std::string("a")}), JavaValue(true));
  EXPECT_EQ(calls, 1);
}

TEST_F(JavaRegistryTest, BodyAnsweringTheWrongKindYieldsTheDeclaredDefault) {
  // The result is checked as well as the arguments: a string from a method declared Z turns into
  // false, and an empty value from one declared to return a String turns into an empty string.
  registry.registerStaticMethod(kClass, "flag", "()Z",
                                [](const JavaArgs&) { return JavaValue(std::string("yes")); });
  registry.registerStaticMethod(kClass, "name", "()Ljava/lang/String;",
                                [](const JavaArgs&) { return JavaValue(); });
  EXPECT_EQ(registry.findStaticMethod(kClass, "flag", "()Z")->call({}), JavaValue(false));
  EXPECT_EQ(registry.findStaticMethod(kClass, "name", "()Ljava/lang/String;")->call({}),
            JavaValue(std::string()));
}

TEST_F(JavaRegistryTest, ReplacingAndRemovingEntriesLeavesFoundMethodsCallable) {
  registry.registerStaticMethod(kClass, "v", "()I", [](const JavaArgs&) { return JavaValue(1); });
  // Held across the replacement below. It keeps its own body and still answers 1 while a new
  // lookup answers 2.
  auto first = registry.findStaticMethod(kClass, "v", "()I");
  registry.registerStaticMethod(kClass, "v", "()I", [](const JavaArgs&) { return JavaValue(2); });
  EXPECT_EQ(registry.findStaticMethod(kClass, "v", "()I")->call({}), JavaValue(2));
  EXPECT_EQ(first->call({}), JavaValue(1));

  registry.registerStaticMethod(kClass, "w", "()V", [](const JavaArgs&) { return JavaValue(); });
  registry.registerStaticMethod("com/example/Other", "v", "()I",
                                [](const JavaArgs&) { return JavaValue(3); });
  // Removal is tried from narrow to wide: one entry, which leaves "w"; one class, which leaves the
  // other class; then everything.
  registry.unregisterStaticMethod(kClass, "v", "()I");
  EXPECT_FALSE(registry.hasStaticMethod(kClass, "v", "()I"));
  EXPECT_TRUE(registry.hasStaticMethod(kClass, "w", "()V"));
  registry.unregisterClass(kClass);
  EXPECT_FALSE(registry.hasStaticMethod(kClass, "w", "()V"));
  EXPECT_TRUE(registry.hasStaticMethod("com/example/Other", "v", "()I"));
  registry.clear();
  EXPECT_FALSE(registry.hasStaticMethod("com/example/Other", "v", "()I"));
}

// A stand-in for the JNI backend: answers every lookup with one method.
class FixedBackend : public engine::JavaBackend {
 public:
  std::vector<std::string> lookups;
  std::unique_ptr<engine::JavaMethod> findStaticMethod(const std::string& className,
                                                       const std::string& methodName,
                                                       const std::string& signature) override {
    // Recorded before answering, so the test can check the exact key that was asked for.
    lookups.push_back(className + "." + methodName + signature);
    JavaRegistry one;
    // Registered under "()I" whatever signature was requested. The local registry dies on return,
    // but the method handed out does not depend on it.
    one.registerStaticMethod(className, methodName, "()I",
                             [](const JavaArgs&) { return JavaValue(42); });
    return one.findStaticMethod(className, methodName, "()I");
  }
};

TEST(JavaCallTest, CallsGoThroughTheInstalledBackendAndBackToTheRegistry) {
  JavaCall& jc = JavaCall::shared();
  jc.registry().registerStaticMethod(kClass, "n", "()I",
                                     [](const JavaArgs&) { return JavaValue(7); });
  EXPECT_EQ(jc.callStaticMethod(kClass, "n", "()I", {}), JavaValue(7));
  // A method that cannot be found gives no value at all, unlike a call with bad arguments, which
  // gives the default.
  EXPECT_EQ(jc.callStaticMethod(kClass, "missing", "()I", {}), std::nullopt);

  FixedBackend backend;
  jc.setBackend(&backend);
  // 42 can only come from the backend, as the registry still holds the body that answers 7.
  EXPECT_EQ(jc.callStaticMethod(kClass, "n", "()I", {}), JavaValue(42));
  EXPECT_EQ(backend.lookups, std::vector<std::string>{std::string(kClass) + ".n()I"});
  // The backend is a local object, so it has to be taken out before the test ends. Null sends
  // calls back to the registry.
  jc.setBackend(nullptr);

  EXPECT_EQ(jc.callStaticMethod(kClass, "n", "()I", {}), JavaValue(7));
  // The registry is shared by the whole process, so "n" would otherwise stay visible to later
  // tests.
  jc.registry().clear();
}

TEST(JavaValueTest, PrintsValuesForCallRecords) {
  // Strings are printed in quotes and an empty value as nothing, so the two cannot be confused.
  EXPECT_EQ(engine::javaValueToString(JavaValue(true)), "true");
  EXPECT_EQ(engine::javaValueToString(JavaValue(-1)), "-1");
  EXPECT_EQ(engine::javaValueToString(JavaValue(1.5f)), "1.5");
  EXPECT_EQ(engine::javaValueToString(JavaValue(std::string("in_app_video"))), "\"in_app_video\"");
  EXPECT_EQ(engine::javaValueToString(JavaValue()), "");
}

}  // namespace
