#include "core/kernel/guard.h"
#include "core/heap_retention.h"

#include "core/kernel/kernel_signals.h"
#include "core/kernel/reader_process.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <OSD_Signal.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>

#include <atomic>
#include <cctype>
#include <exception>

namespace corvalen::kernel {
namespace {

// Our own failures are sentences; the kernel's own texts name its internals
// ("NCollection_IndexedDataMap::FindFromKey", "BRep_API: command not done") and are not shown.
bool reads_as_sentence(const std::string& text) {
  return text.size() > 2 && std::isupper(static_cast<unsigned char>(text.front())) &&
         text.find(' ') != std::string::npos && text.back() == '.' && text.find('_') == std::string::npos &&
         text.find("::") == std::string::npos;
}

// A signal's text ("SIGSEGV 'segmentation violation' detected. Address 40.") is the kernel's too.
std::string failure_text(const Standard_Failure& failure) {
  const char* message = failure.GetMessageString();
  if (message && reads_as_sentence(message) && !failure.IsKind(STANDARD_TYPE(OSD_Signal))) return message;
  return "The modelling kernel could not complete the operation.";
}

}  // namespace

void initialize() {
  static const bool done = [] {
    keep_freed_memory();
    install_signal_routing();
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    return true;
  }();
  (void)done;
  // After the set-up, and without a guard of its own: the reader process is a copy of this one, and a
  // copy made inside a static's first initialisation would wait for that initialisation for good.
  static std::atomic<bool> reader_started{false};
  if (!reader_started.exchange(true)) start_reader_process();
}

std::optional<std::string> run_guarded(const std::function<void()>& work) {
  initialize();
  const GuardedRegion region;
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
