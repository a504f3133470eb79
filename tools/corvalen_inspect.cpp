// corvalen-inspect: checks designs from outside the code, without a display.
//   corvalen-inspect FILE.cvln [--export OUT.ext] [--repeat N]   prints the design report as JSON
//   corvalen-inspect --write-samples DIR                          writes the sample project files
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "core/design_report.h"
#include "core/document/document.h"
#include "core/export.h"
#include "core/project_file.h"
#include "core/sample_projects/sample_projects.h"

namespace {

using namespace corvalen;

// Returns the exit status 1, so main can report and leave in one statement.
int fail(const std::string& reason) {
  std::cerr << "corvalen-inspect: " << reason << std::endl;
  return 1;
}

// A repeat of 0 means no timing was asked for; the parser accepts only 1 to 10000, so the two
// cannot be confused.
struct Options {
  std::string file;
  std::optional<std::string> export_path;
  int repeat = 0;
};

// Returns no options and fills error on failure; on success error is left untouched.
std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Checked before the branches below step to the next argument, so they never read past the
    // last one.
    if ((arg == "--export" || arg == "--repeat") && i + 1 >= argc) {
      error = std::string(arg) + " needs a value";
      return std::nullopt;
    }
    if (arg == "--export") {
      options.export_path = argv[++i];
    } else if (arg == "--repeat") {
      std::string_view n = argv[++i];
      auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), options.repeat);
      // The end check refuses trailing text: "12x" parses as 12 but stops at the x. Empty or
      // overflowing input is caught through ec.
      if (ec != std::errc() || end != n.data() + n.size() || options.repeat < 1 || options.repeat > 10000) {
        error = "--repeat needs a whole number from 1 to 10000";
        return std::nullopt;
      }
    } else if (options.file.empty() && !arg.starts_with("--")) {
      options.file = arg;
    } else {
      // A second file name ends up here too, as does an unknown option starting with two dashes.
      error = "unexpected argument " + std::string(arg);
      return std::nullopt;
    }
  }
  if (options.file.empty()) {
    error = "usage: corvalen-inspect FILE.cvln [--export OUT.ext] [--repeat N] | --write-samples DIR";
    return std::nullopt;
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  // Handled before parse_options, which would refuse this option as unexpected.
  if (argc >= 2 && std::string_view(argv[1]) == "--write-samples") {
    if (argc != 3) return fail("usage: corvalen-inspect --write-samples DIR");
    try {
      for (const std::string& path : ensure_sample_project_files(argv[2])) std::cerr << "wrote or kept " << path << "\n";
    } catch (const std::exception& e) {
      return fail(std::string("cannot write the samples: ") + e.what());
    }
    return 0;
  }

  std::string error;
  std::optional<Options> options = parse_options(argc, argv, error);
  if (!options) return fail(error);

  // Standard output is the report alone: whatever the kernel prints on its way goes to standard error.
  std::cout.flush();
  // The duplicate keeps the original standard output reachable. After dup2, descriptor 1 leads to
  // standard error, so printing through std::cout or printf goes there. The flush comes first so
  // that text already buffered still reaches the original output.
  const int report_out = ::dup(STDOUT_FILENO);
  if (report_out < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return fail("cannot set standard output aside");

  Document document;
  IoResult loaded = load_project(options->file, document);  // load_project recomputes
  if (!loaded.ok) return fail(loaded.message);

  Value report = design_report(document);
  if (options->repeat > 0) report["median_recompute_ms"] = median_recompute_ms(document, options->repeat);
  if (options->export_path) {
    // The export runs before the report is written, so when it fails standard output stays empty.
    IoResult exported = export_document(document.bodies, *options->export_path);
    if (!exported.ok) return fail(exported.message);
    report["exported"] = *options->export_path;
  }
  std::cout.flush();
  const std::string text = report.dump(2) + "\n";
  // A write may take only part of the text. With 5000 bytes and a first write of 4096, the next
  // pass starts at offset 4096 and sends the remaining 904.
  for (std::size_t sent = 0; sent < text.size();) {
    const ssize_t n = ::write(report_out, text.data() + sent, text.size() - sent);
    // Interrupted by a signal before any byte was written, so the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure as well, since sent would not advance and the loop could run forever.
    if (n <= 0) return fail("cannot write the report");
    sent += static_cast<std::size_t>(n);
  }
  return 0;
}
