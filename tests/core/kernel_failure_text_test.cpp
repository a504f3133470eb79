// What a failure inside guarded kernel work says: our own sentences as written, never the kernel's
// internal texts.
#include <gtest/gtest.h>

#include <Standard_Failure.hxx>
#include <Standard_NoSuchObject.hxx>
#include <StdFail_NotDone.hxx>

#include <stdexcept>

#include "core/kernel/guard.h"

namespace corvalen {
namespace {

// Expected wherever the thrown text is the kernel's own or there is no text at all.
constexpr const char* kKernelFailed = "The modelling kernel could not complete the operation.";

// The lambdas in the table capture nothing, so each converts to the plain function pointer
// `raise`.
struct FailureCase {
  const char* name;
  void (*raise)();
  std::string expected;
};

class GuardedFailureText : public ::testing::TestWithParam<FailureCase> {};

// run_guarded returns an optional text, so the comparison also fails when the guard swallows the
// exception and reports nothing.
TEST_P(GuardedFailureText, IsASentence) {
  EXPECT_EQ(kernel::run_guarded(GetParam().raise), GetParam().expected);
}

// "our_sentence" and "no_text" throw the same class and differ only in the message, so the guard
// has to look at the text as well as the type. The std::runtime_error row shows that exceptions
// from outside the kernel are caught too.
INSTANTIATE_TEST_SUITE_P(
    Failures, GuardedFailureText,
    ::testing::Values(
        FailureCase{"our_sentence", [] { throw Standard_Failure("Hole profile could not be built."); },
                    "Hole profile could not be built."},
        FailureCase{"map_lookup", [] { throw Standard_NoSuchObject("NCollection_IndexedDataMap::FindFromKey"); },
                    kKernelFailed},
        FailureCase{"not_done", [] { throw StdFail_NotDone("BRep_API: command not done"); }, kKernelFailed},
        FailureCase{"no_text", [] { throw Standard_Failure(); }, kKernelFailed},
        FailureCase{"standard_exception", [] { throw std::runtime_error("Parameter 'x' must be a number."); },
                    "Parameter 'x' must be a number."}),
    [](const ::testing::TestParamInfo<FailureCase>& failure) { return std::string(failure.param.name); });

// Success is an empty optional, distinct from a failure with an empty text.
TEST(GuardedWork, ThatSucceedsReportsNothing) {
  EXPECT_EQ(kernel::run_guarded([] {}), std::nullopt);
}

}  // namespace
}  // namespace corvalen
