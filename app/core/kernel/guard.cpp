#include "core/kernel/guard.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <OSD.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>

#include <exception>

namespace corvalen::kernel {
namespace {

std::string failure_text(const Standard_Failure& failure) {
  const char* message = failure.GetMessageString();
  if (message && *message) return message;
  return failure.DynamicType()->Name();
}

}  // namespace

void initialize() {
  static const bool done = [] {
    OSD::SetSignal(OSD_SignalMode_Set, false);
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    return true;
  }();
  (void)done;
}

std::optional<std::string> run_guarded(const std::function<void()>& work) {
  initialize();
  try {
    OCC_CATCH_SIGNALS
    work();
    return std::nullopt;
  } catch (const Standard_Failure& failure) {
    return failure_text(failure);
  } catch (const std::exception& e) {
    return std::string(e.what());
  } catch (...) {
    return std::string("Unknown kernel failure.");
  }
}

}  // namespace corvalen::kernel
