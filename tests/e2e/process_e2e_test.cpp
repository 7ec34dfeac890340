// The tools as child processes of a host that misbehaves or of a user who
// tampers with their surroundings: closed streams, a closed pipe, a full
// device, a damaged or missing part of the installation, FIFOs in it, little
// memory, a huge argument, foreign libraries in the current folder.
// Whatever happens, the host gets one clean answer: pane-reader one JSON
// line and status 0 or one message line and status 2, pane-roster one
// document and status 0. A read ended by a signal at any moment leaves no
// shared memory or file behind. A traced run shows that the reader talks to
// nobody but the X server and writes no file; every built executable loads
// code only from its own installation.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/desktop_harness/virtual_desktop.h"
#include "tools/render/chat_render.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kScene = R"([{"title": "周末爬山小队", "x": 60, "y": 60,
  "width": 1000, "height": 700, "messages": [
    {"kind": "incoming", "sender": "王芳", "text": "周六早上八点在北门集合"},
    {"kind": "outgoing", "text": "收到，我带午饭"}]}])";
constexpr const char* kFragment = "爬山小队";
// Every run of the table must end well within this, hostile or not.
constexpr auto kRunBound = 10s;

// A folder of this test's own, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern =
        (fs::temp_directory_path() / "pane-process-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a scratch folder");
    }
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  [[nodiscard]] const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// What the run of a row is given beyond its arguments.
enum class Setup {
  BuildTree,       // the executable where the build put it
  DamagedModel,    // an installation whose detection model is cut short
  SwappedModels,   // detection and recognition models under each other's names
  MissingRuntime,  // an installation without its ONNX Runtime library
  LowMemory,       // an address space of a few hundred megabytes
  // An installation with a FIFO in place of one of its files, which nothing
  // ever writes to: the models' layout-width file, the character list, the
  // detection model (both prepared forms), the ONNX Runtime library.
  FifoWidthFile,
  FifoCharacterList,
  FifoModel,
  FifoRuntime,
  PlantedLibraries,  // foreign libraries in the current folder
  // An installation whose model files are emptied in place (`: > file`),
  // or have the other model copied over them (`cp`), while the reader runs.
  ModelsEmptiedDuringRead,
  ModelsOverwrittenDuringRead,
  NoThreads,  // no thread may be started (the user's process limit)
};

// The detection model's file name for the recognition model's and the other
// way round; any other name as it is.
std::string otherModel(std::string name) {
  for (const auto& [from, to] :
       {std::pair{"_det.", "_rec."}, std::pair{"_rec.", "_det."}}) {
    if (const std::size_t at = name.find(from); at != std::string::npos) {
      return name.replace(at, 5, to);
    }
  }
  return name;
}

// Whether the installation of the setup has a FIFO in place of the file.
bool fifoInPlaceOf(Setup setup, const std::string& name) {
  switch (setup) {
    case Setup::FifoWidthFile:
      return name == "blocked-layout-width";
    case Setup::FifoCharacterList:
      return name.ends_with(".txt");
    case Setup::FifoModel:
      return name.find("_det.") != std::string::npos;
    default:
      return false;
  }
}

void makeFifo(const fs::path& file) {
  if (::mkfifo(file.c_str(), 0600) != 0) {
    throw std::runtime_error("cannot make a FIFO at " + file.string());
  }
}

// A copy of the build tree's installation layout in a scratch folder, with
// one part damaged, replaced or left out (a model in both its prepared
// forms). The executable is copied, not linked: the tools find their models
// and library from their own path.
fs::path installCopy(const fs::path& root, const std::string& tool,
                     Setup setup) {
  const fs::path built = fs::path(builtProgram(tool));
  const fs::path buildRoot = built.parent_path().parent_path();
  fs::create_directories(root / "bin");
  fs::copy_file(built, root / "bin" / tool);
  if (setup == Setup::FifoRuntime) {
    fs::create_directories(root / "lib" / "pane");
    makeFifo(root / "lib" / "pane" / "libonnxruntime.so.1");
  } else if (setup != Setup::MissingRuntime) {
    fs::create_directories(root / "lib");
    fs::create_directory_symlink(buildRoot / "lib" / "pane",
                                 root / "lib" / "pane");
  }
  const fs::path models = root / "share" / "pane" / "models";
  fs::create_directories(models);
  for (const auto& entry :
       fs::directory_iterator(buildRoot / "share" / "pane" / "models")) {
    const fs::path name = entry.path().filename();
    if (fifoInPlaceOf(setup, name.string())) {
      makeFifo(models / name);
    } else if (setup == Setup::SwappedModels) {
      // Both load, and fail when run on input of the other's shape.
      fs::create_symlink(entry.path(), models / otherModel(name.string()));
    } else if (setup == Setup::ModelsEmptiedDuringRead ||
               setup == Setup::ModelsOverwrittenDuringRead) {
      // Copies, as these files are rewritten.
      fs::copy_file(entry.path(), models / name);
    } else if (setup == Setup::DamagedModel &&
               name.string().find("_det.") != std::string::npos) {
      // The first kilobyte of the model: a file that ends in the middle.
      std::ifstream in(entry.path(), std::ios::binary);
      std::string head(1024, '\0');
      in.read(head.data(), static_cast<std::streamsize>(head.size()));
      std::ofstream(models / name, std::ios::binary) << head;
    } else {
      fs::create_symlink(entry.path(), models / name);
    }
  }
  return root / "bin" / tool;
}

// The names under which the planted library lies in the current folder:
// libraries that the tools load, directly or on the way.
const std::vector<std::string> kPlantedNames = {
    "libxcb-shm.so.0", "libxcb.so.1", "libonnxruntime.so.1", "libicuuc.so.72",
    "libopencv_core.so.406"};

enum class Answer {
  Document,      // status 0, one JSON document, nothing on standard error
  Message,       // status 2, nothing on standard output, one message line
  Either,        // one of the two, as the machine allows
  Unobservable,  // the stream that carries the answer was closed
};

// Address space limits around what a run needs: for the reader a few
// hundred megabytes (some runs fail to load the models, some fail inside
// recognition, some succeed); for the roster a few tens, just above what
// loading the program itself takes (about 43 MB; below that the system's
// loader refuses to start it and no code of the tool runs).
// The reader's limits reach down to where ONNX Runtime's start-up fails
// (130-260 MB).
const std::vector<int> kReaderLowMemoryMegabytes = {130, 150, 170, 190, 220,
                                                    250, 300, 350, 400, 450};
const std::vector<int> kRosterLowMemoryMegabytes = {44, 46, 48, 56, 64};

struct HostCase {
  const char* name;
  std::string tool;
  std::vector<std::string> arguments;
  Setup setup = Setup::BuildTree;
  RunOptions options;
  Answer answer = Answer::Document;
  int exitStatus = 0;
  // The start of the one message line (Answer::Message).
  std::string messagePrefix;
  // Run with OpenBLAS as the system's BLAS and LAPACK (kOpenBlasFolder).
  bool openBlas = false;
};

// Debian's OpenBLAS with its own thread pool (libopenblas0-pthread), as
// the alternatives system links it for liblapack.so.3 and libblas.so.3.
const fs::path kOpenBlasFolder = "/usr/lib/x86_64-linux-gnu/openblas-pthread";

void PrintTo(const HostCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

void expectOneLine(const std::string& text, const std::string& prefix) {
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
  EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
  // In the tools' language: the line opens with a Chinese character.
  EXPECT_GE(static_cast<unsigned char>(text.front()), 0x80u) << text;
}

// The delays after its start at which a row's models are rewritten under
// the reader: during the load, between load and recognition, during
// recognition.
const std::vector<std::string> kRewriteDelays = {"0.05", "0.15", "0.3", "0.5",
                                                 "0.8"};

// The command that rewrites every model file in `models` after `delay`
// seconds while the reader runs, and then answers with the reader's status
// (128 + the signal's number when one ended it): each file is emptied, or
// has the other model's bytes copied over it.
std::vector<std::string> rewritingModels(const fs::path& models,
                                         const std::string& delay,
                                         bool overwrite) {
  const std::string rewrite =
      overwrite ? "case $m in *_det.*) o=${m%_det.*}_rec.${m#*_det.};; "
                  "*) o=${m%_rec.*}_det.${m#*_rec.};; esac; "
                  "cp \"$o.orig\" \"$m\""
                : ": > \"$m\"";
  const std::string script =
      "for m in \"$1\"/*_???.*; do cp \"$m\" \"$m.orig\"; done; "
      "(sleep \"$2\"; for m in \"$1\"/*_det.onnx \"$1\"/*_det.*.ort "
      "\"$1\"/*_rec.onnx \"$1\"/*_rec.*.ort; do " +
      rewrite +
      "; done) >/dev/null 2>&1 & shift 2; \"$@\"; s=$?; wait; exit $s";
  return {"/bin/sh", "-c", script, "sh", models.string(), delay};
}

// The command that runs what follows with no thread to spare: as an
// unprivileged user (the process limit does not bind the superuser) whose
// limit is one process, the tool itself. Empty when the machine lacks the
// means.
std::vector<std::string> withoutThreads() {
  if (std::system("command -v prlimit >/dev/null 2>&1 && "
                  "command -v setpriv >/dev/null 2>&1") != 0) {
    return {};
  }
  std::vector<std::string> command;
  if (::geteuid() == 0) {
    command = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  command.insert(command.end(), {"prlimit", "--nproc=1:1"});
  return command;
}

void expectAnswer(const HostCase& row, const Outcome& outcome) {
  EXPECT_EQ(outcome.signal, 0) << "ended by a signal";
  EXPECT_LT(outcome.elapsed, kRunBound);
  Answer answer = row.answer;
  if (answer == Answer::Either) {
    answer = outcome.exitStatus == 0 ? Answer::Document : Answer::Message;
  } else {
    EXPECT_EQ(outcome.exitStatus, row.exitStatus) << outcome.standardError;
  }
  switch (answer) {
    case Answer::Document:
      EXPECT_EQ(outcome.standardError, "");
      if (row.tool == "pane-reader") {
        ASSERT_FALSE(outcome.standardOutput.empty());
        EXPECT_EQ(outcome.standardOutput.find('\n'),
                  outcome.standardOutput.size() - 1);
        const json document = json::parse(outcome.standardOutput);
        EXPECT_FALSE(document.at("lines").empty());
      } else {
        const json document = json::parse(outcome.standardOutput);
        EXPECT_TRUE(document.is_object());
      }
      break;
    case Answer::Message:
      EXPECT_EQ(outcome.standardOutput, "");
      expectOneLine(outcome.standardError, row.messagePrefix);
      break;
    case Answer::Either:
    case Answer::Unobservable:
      EXPECT_EQ(outcome.standardOutput, "");
      EXPECT_EQ(outcome.standardError, "");
      break;
  }
}

// Whether strace is installed and may trace here (a sandbox can forbid it).
bool haveStrace() {
  static const bool usable =
      std::system("strace -f -qq -o /dev/null true >/dev/null 2>&1") == 0;
  return usable;
}

// A tool started without one of its streams must write its answer to
// /dev/null in that stream's place, not into whatever file or connection
// took the stream's number.
void expectAnswerWrittenToNull(const fs::path& trace) {
  std::ifstream in(trace);
  bool toNull = false;
  for (std::string line; std::getline(in, line);) {
    toNull = toNull || (line.find("write") != std::string::npos &&
                        line.find("</dev/null>") != std::string::npos);
  }
  EXPECT_TRUE(toNull) << "the answer was not written to /dev/null";
}

// The desktop's environment without CI: the recognition runtime keeps its
// telemetry quiet by itself where CI is set, which would hide what the tools
// must switch off on a user's machine.
EnvironmentChanges environmentOutsideCi(const VirtualDesktop& desktop) {
  EnvironmentChanges environment = desktop.environment();
  environment["CI"] = std::nullopt;
  return environment;
}

class ToolsAsChildProcesses : public testing::TestWithParam<HostCase> {};

TEST_P(ToolsAsChildProcesses, GiveOneCleanAnswer) {
  const HostCase& row = GetParam();
  VirtualDesktop desktop;
  const auto fixture = desktop.openWindows(kScene);
  ScratchFolder scratch;
  EnvironmentChanges environment = environmentOutsideCi(desktop);
  RunOptions options = row.options;
  if (row.openBlas) {
    if (!fs::exists(kOpenBlasFolder / "liblapack.so.3")) {
      GTEST_SKIP() << "libopenblas0-pthread is not installed";
    }
    environment["LD_LIBRARY_PATH"] = kOpenBlasFolder.string();
  }

  std::vector<std::string> argv{builtProgram(row.tool)};
  switch (row.setup) {
    case Setup::BuildTree:
      break;
    case Setup::DamagedModel:
    case Setup::SwappedModels:
    case Setup::MissingRuntime:
    case Setup::FifoWidthFile:
    case Setup::FifoCharacterList:
    case Setup::FifoModel:
    case Setup::FifoRuntime:
    case Setup::ModelsEmptiedDuringRead:
    case Setup::ModelsOverwrittenDuringRead:
      argv[0] = installCopy(scratch.path() / "install", row.tool, row.setup);
      break;
    case Setup::NoThreads: {
      const std::vector<std::string> limited = withoutThreads();
      if (limited.empty()) {
        GTEST_SKIP() << "prlimit or setpriv is not installed";
      }
      // Where the unprivileged user may start the program.
      fs::permissions(scratch.path(),
                      fs::perms::others_read | fs::perms::others_exec,
                      fs::perm_options::add);
      argv[0] = installCopy(scratch.path() / "install", row.tool, row.setup);
      argv.insert(argv.begin(), limited.begin(), limited.end());
      break;
    }
    case Setup::LowMemory:
      break;
    case Setup::PlantedLibraries:
      for (const std::string& name : kPlantedNames) {
        fs::copy_file(PANE_PLANTED_LIBRARY, scratch.path() / name);
      }
      environment["PANE_PLANTED_MARK"] = (scratch.path() / "mark").string();
      options.workingDirectory = scratch.path().string();
      break;
  }
  argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());

  if (row.setup == Setup::LowMemory) {
    for (int megabytes : row.tool == "pane-reader"
                             ? kReaderLowMemoryMegabytes
                             : kRosterLowMemoryMegabytes) {
      std::vector<std::string> limited = {"/bin/sh", "-c",
                                          "ulimit -v " +
                                              std::to_string(megabytes * 1024) +
                                              " && exec \"$0\" \"$@\""};
      limited.insert(limited.end(), argv.begin(), argv.end());
      SCOPED_TRACE(std::to_string(megabytes) + " MB");
      expectAnswer(row, run(limited, environment, 60s, options));
    }
    return;
  }
  if (row.setup == Setup::ModelsEmptiedDuringRead ||
      row.setup == Setup::ModelsOverwrittenDuringRead) {
    const fs::path models =
        scratch.path() / "install" / "share" / "pane" / "models";
    for (const std::string& delay : kRewriteDelays) {
      // Each run starts from the installed models.
      for (const auto& entry : fs::directory_iterator(models)) {
        if (entry.path().extension() == ".orig") {
          fs::rename(entry.path(), fs::path(entry.path()).replace_extension());
        }
      }
      std::vector<std::string> rewriting = rewritingModels(
          models, delay, row.setup == Setup::ModelsOverwrittenDuringRead);
      rewriting.insert(rewriting.end(), argv.begin(), argv.end());
      SCOPED_TRACE("rewritten after " + delay + " s");
      const Outcome outcome = run(rewriting, environment, 60s, options);
      EXPECT_LT(outcome.exitStatus, 128) << "ended by a signal";
      expectAnswer(row, outcome);
    }
    return;
  }
  const bool closesAStream =
      options.closeStandardOutput || options.closeStandardError;
  const fs::path trace = scratch.path() / "trace";
  if (closesAStream && haveStrace()) {
    argv.insert(argv.begin(), {"strace", "-f", "-qq", "-y", "-o",
                               trace.string(), "-e", "trace=write,writev"});
  }

  const Outcome outcome = run(argv, environment, 60s, options);
  expectAnswer(row, outcome);
  if (closesAStream && haveStrace()) {
    expectAnswerWrittenToNull(trace);
  }
  if (row.setup == Setup::PlantedLibraries) {
    EXPECT_FALSE(fs::exists(scratch.path() / "mark"))
        << "a library from the current folder was loaded";
  }
}

RunOptions closedOutput() {
  RunOptions options;
  options.closeStandardOutput = true;
  return options;
}
RunOptions closedError() {
  RunOptions options;
  options.closeStandardError = true;
  return options;
}
RunOptions outputTo(std::string file) {
  RunOptions options;
  options.standardOutputFile = std::move(file);
  return options;
}
RunOptions closedReader() {
  RunOptions options;
  options.closeOutputReader = true;
  return options;
}

const std::vector<HostCase> kHostileHostRows = {
    HostCase{"ReaderReads",
             "pane-reader",
             {kFragment},
             Setup::BuildTree,
             {},
             Answer::Document,
             0,
             ""},
    HostCase{"ReaderWithoutStandardOutput",
             "pane-reader",
             {kFragment},
             Setup::BuildTree,
             closedOutput(),
             Answer::Unobservable,
             0,
             ""},
    HostCase{"ReaderWithoutStandardError",
             "pane-reader",
             {"没有这个群"},
             Setup::BuildTree,
             closedError(),
             Answer::Unobservable,
             2,
             ""},
    // A document that did not reach the host is no success.
    HostCase{"ReaderIntoAClosedPipe",
             "pane-reader",
             {kFragment},
             Setup::BuildTree,
             closedReader(),
             Answer::Message,
             2,
             "读取结果无法写入标准输出"},
    HostCase{"ReaderIntoAFullDevice",
             "pane-reader",
             {kFragment},
             Setup::BuildTree,
             outputTo("/dev/full"),
             Answer::Message,
             2,
             "读取结果无法写入标准输出"},
    HostCase{"RosterIntoAClosedPipe",
             "pane-roster",
             {},
             Setup::BuildTree,
             closedReader(),
             Answer::Unobservable,
             0,
             ""},
    HostCase{"RosterWithoutStandardOutput",
             "pane-roster",
             {},
             Setup::BuildTree,
             closedOutput(),
             Answer::Unobservable,
             0,
             ""},
    HostCase{"ReaderWithADamagedModel",
             "pane-reader",
             {kFragment},
             Setup::DamagedModel,
             {},
             Answer::Message,
             2,
             "无法加载文字识别模型"},
    // The runtime logs the failing node before it throws; only the
    // message may reach the host, on one line.
    HostCase{"ReaderWithSwappedModels",
             "pane-reader",
             {kFragment},
             Setup::SwappedModels,
             {},
             Answer::Message,
             2,
             "文字识别失败："},
    HostCase{"ReaderWithoutItsRuntimeLibrary",
             "pane-reader",
             {kFragment},
             Setup::MissingRuntime,
             {},
             Answer::Message,
             2,
             "无法加载文字识别运行库"},
    // A FIFO where a file of the installation belongs is no such file:
    // never waited on. Without the width file the models are taken in
    // the form that needs none.
    HostCase{"ReaderWithAFifoForTheWidthFile",
             "pane-reader",
             {kFragment},
             Setup::FifoWidthFile,
             {},
             Answer::Document,
             0,
             ""},
    HostCase{"ReaderWithAFifoForTheCharacterList",
             "pane-reader",
             {kFragment},
             Setup::FifoCharacterList,
             {},
             Answer::Message,
             2,
             "找不到文字识别字符表"},
    HostCase{"ReaderWithAFifoForAModel",
             "pane-reader",
             {kFragment},
             Setup::FifoModel,
             {},
             Answer::Message,
             2,
             "文字识别模型不是普通文件"},
    HostCase{"ReaderWithAFifoForItsRuntimeLibrary",
             "pane-reader",
             {kFragment},
             Setup::FifoRuntime,
             {},
             Answer::Message,
             2,
             "无法加载文字识别运行库"},
    // The argument check needs no recognition, so no runtime either.
    HostCase{"ArgumentCheckWithoutTheRuntimeLibrary",
             "pane-reader",
             {},
             Setup::MissingRuntime,
             {},
             Answer::Message,
             2,
             "请指定群标题中的独有文字"},
    // Whatever runs out of memory, the message is the one for it.
    HostCase{"ReaderInLittleMemory",
             "pane-reader",
             {kFragment},
             Setup::LowMemory,
             {},
             Answer::Either,
             0,
             "内存不足，无法完成读取\n"},
    // A model rewritten under a read gives the result of the whole
    // model or a message, never a signal or a result of mixed weights.
    HostCase{"ReaderWhileItsModelsAreEmptied",
             "pane-reader",
             {kFragment},
             Setup::ModelsEmptiedDuringRead,
             {},
             Answer::Either,
             0,
             ""},
    HostCase{"ReaderWhileOtherModelsAreCopiedOverIts",
             "pane-reader",
             {kFragment},
             Setup::ModelsOverwrittenDuringRead,
             {},
             Answer::Either,
             0,
             ""},
    HostCase{"ArgumentCheckWithoutThreads",
             "pane-reader",
             {},
             Setup::NoThreads,
             {},
             Answer::Message,
             2,
             "请指定群标题中的独有文字\n"},
    HostCase{"ReaderWithoutThreads",
             "pane-reader",
             {kFragment},
             Setup::NoThreads,
             {},
             Answer::Message,
             2,
             "系统不允许再创建线程，无法完成读取\n"},
    HostCase{"RosterInLittleMemory",
             "pane-roster",
             {},
             Setup::LowMemory,
             {},
             Answer::Document,
             0,
             ""},
    // Far beyond what a title fragment needs; the extra argument is
    // not the switch flag and is ignored.
    HostCase{"ReaderWithAHugeSecondArgument",
             "pane-reader",
             {kFragment, std::string(64 * 1024, 'x')},
             Setup::BuildTree,
             {},
             Answer::Document,
             0,
             ""},
    HostCase{"ReaderBesidePlantedLibraries",
             "pane-reader",
             {kFragment},
             Setup::PlantedLibraries,
             {},
             Answer::Document,
             0,
             ""},
    HostCase{"RosterBesidePlantedLibraries",
             "pane-roster",
             {},
             Setup::PlantedLibraries,
             {},
             Answer::Document,
             0,
             ""}};

std::string rowName(const testing::TestParamInfo<HostCase>& info) {
  return std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(HostileHost, ToolsAsChildProcesses,
                         testing::ValuesIn(kHostileHostRows), rowName);

// The rows under limits again where the system's LAPACK is OpenBLAS (whose
// constructor starts a thread per processor before main), as on a machine
// where apt chose it: LD_LIBRARY_PATH puts its folder before the system's.
std::vector<HostCase> underOpenBlas() {
  std::vector<HostCase> rows;
  for (const HostCase& row : kHostileHostRows) {
    if (row.tool == "pane-reader" &&
        (row.setup == Setup::LowMemory || row.setup == Setup::NoThreads)) {
      rows.push_back(row);
      rows.back().openBlas = true;
    }
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(SystemOpenBlas, ToolsAsChildProcesses,
                         testing::ValuesIn(underOpenBlas()), rowName);

// --- A traced read -------------------------------------------------------

// The calls of a traced process that would show it reaching past the X
// server or leaving files behind: any socket but a local one, a connection
// anywhere but the display's socket, a file created, truncated, removed or
// renamed, a folder made, the machine's identifier read.
std::vector<std::string> privacyBreaches(const std::string& trace,
                                         const std::string& displaySocket) {
  static const std::regex kForeignSocket(R"(\bsocket\((?!AF_UNIX))");
  static const std::regex kConnect(R"(\bconnect\()");
  static const std::regex kCreatesFiles(
      R"(\b(creat|mkdir|mkdirat|unlink|unlinkat|rename|renameat2?|link|linkat|symlink|symlinkat)\(|O_CREAT|O_TRUNC)");
  std::vector<std::string> breaches;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    const bool connectsElsewhere =
        std::regex_search(line, kConnect) &&
        line.find(displaySocket) == std::string::npos;
    if (std::regex_search(line, kForeignSocket) || connectsElsewhere ||
        std::regex_search(line, kCreatesFiles) ||
        line.find("/etc/machine-id") != std::string::npos) {
      breaches.push_back(line);
    }
  }
  return breaches;
}

TEST(TracedRead, TalksOnlyToTheXServerAndWritesNoFile) {
  if (!haveStrace()) {
    GTEST_SKIP() << "strace is not installed or may not trace here";
  }
  VirtualDesktop desktop;
  const auto fixture = desktop.openWindows(kScene);
  ScratchFolder scratch;
  const fs::path trace = scratch.path() / "trace";
  const Outcome outcome =
      run({"strace", "-f", "-qq", "-o", trace.string(), "-e",
           "trace=%file,%network", builtProgram("pane-reader"), kFragment},
          environmentOutsideCi(desktop), 60s);
  ASSERT_EQ(outcome.exitStatus, 0) << outcome.standardError;
  EXPECT_FALSE(json::parse(outcome.standardOutput).at("lines").empty());

  std::ifstream in(trace);
  const std::string text((std::istreambuf_iterator<char>(in)),
                         std::istreambuf_iterator<char>());
  ASSERT_NE(text.find("execve("), std::string::npos) << "nothing was traced";
  const std::string displaySocket =
      "/tmp/.X11-unix/X" + desktop.display().substr(1) + "\"";
  const std::vector<std::string> breaches =
      privacyBreaches(text, displaySocket);
  EXPECT_TRUE(breaches.empty())
      << breaches.size() << " calls, the first: " << breaches.front();
}

// --- Interrupted reads ---------------------------------------------------

// The System V shared memory segments that the process made and that still
// exist, as lines of /proc/sysvipc/shm (what `ipcs -m` lists). Other
// processes of the machine may hold segments of their own; only the
// creator's process identifier tells the reader's apart.
std::vector<std::string> segmentsMadeBy(pid_t pid) {
  std::ifstream in("/proc/sysvipc/shm");
  std::string line;
  std::getline(in, line);  // the column names
  std::vector<std::string> left;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key, id, permissions, size;
    long creator = 0;
    fields >> key >> id >> permissions >> size >> creator;
    if (creator == pid) {
      left.push_back(line);
    }
  }
  return left;
}

// A read ended by a signal at any moment, the capture included, leaves no
// shared memory (the screenshot of a private chat) and no file behind.
// The moments lie closer together early in the run, where the window list
// and the capture are; the window is large, so that its capture takes long
// enough for several moments to fall into it.
TEST(InterruptedReads, LeaveNoSharedMemoryOrFileBehind) {
  VirtualDesktop desktop;
  const auto fixture = desktop.openWindows(R"([{"title": "周末爬山小队",
    "x": 20, "y": 20, "width": 1880, "height": 1040, "messages": [
      {"kind": "incoming", "sender": "王芳", "text": "周六早上八点在北门集合"}]}])");
  ScratchFolder scratch;  // the runs' working and temporary folder
  EnvironmentChanges environment = desktop.environment();
  environment["TMPDIR"] = scratch.path().string();
  RunOptions options;
  options.workingDirectory = scratch.path().string();
  const std::vector<std::string> argv{builtProgram("pane-reader"), kFragment};

  const Outcome whole = run(argv, environment, 60s, options);
  ASSERT_EQ(whole.exitStatus, 0) << whole.standardError;
  EXPECT_TRUE(segmentsMadeBy(whole.pid).empty());
  const double length =
      std::chrono::duration<double, std::milli>(whole.elapsed).count();
  constexpr int kMoments = 48;
  constexpr int kSignals[] = {SIGTERM, SIGKILL, SIGINT, SIGHUP};
  int interrupted = 0;
  for (int i = 0; i < kMoments; ++i) {
    const double share = double(i) / kMoments;
    options.interruptSignal = kSignals[i % 4];
    options.interruptAfter =
        std::chrono::milliseconds(static_cast<long>(length * share * share));
    const Outcome outcome = run(argv, environment, 60s, options);
    interrupted += outcome.signal != 0 ? 1 : 0;
    const std::vector<std::string> left = segmentsMadeBy(outcome.pid);
    EXPECT_TRUE(left.empty())
        << "signal " << options.interruptSignal << " after "
        << options.interruptAfter.count() << " ms left " << left.front();
  }
  EXPECT_GE(interrupted, kMoments / 2) << "most runs ended before the signal";
  EXPECT_TRUE(fs::is_empty(scratch.path()));
}

// --- Run paths -----------------------------------------------------------

// The run path entries of an ELF file, as readelf shows them.
std::vector<std::string> runPaths(const fs::path& file) {
  const std::string command = "readelf -d '" + file.string() + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"),
                                             ::pclose);
  std::vector<std::string> entries;
  static const std::regex kEntry(R"(\((RUNPATH|RPATH)\).*\[(.*)\])");
  char buffer[4096];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
    std::cmatch match;
    if (std::regex_search(buffer, match, kEntry)) {
      std::stringstream paths(match[2].str());
      for (std::string path; std::getline(paths, path, ':');) {
        entries.push_back(path);
      }
      if (!match[2].str().empty() && match[2].str().back() == ':') {
        entries.emplace_back();  // a trailing empty entry: the current folder
      }
    }
  }
  return entries;
}

bool isElf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char magic[4] = {};
  in.read(magic, 4);
  return in && std::string(magic, 4) ==
                   "\x7f"
                   "ELF";
}

// The developer's recognizer tool under an address-space limit where
// OpenCV's own worker threads cannot start (it has no host to answer, but a
// developer reads its one line): a document, or one line and status 1,
// never an abort, with the system's LAPACK and, where it is installed,
// with OpenBLAS's.
TEST(DeveloperTool, EndsInOneLineWhereLibraryThreadsCannotStart) {
  ScratchFolder scratch;
  const fs::path picture = scratch.path() / "chat.png";
  render::writePng(render::renderChat(1000, 700,
                                      {"",
                                       {{render::Message::Kind::Incoming,
                                         "王芳", "周六早上八点在北门集合"}}})
                       .image,
                   picture);
  std::vector<EnvironmentChanges> environments = {{}};
  if (fs::exists(kOpenBlasFolder / "liblapack.so.3")) {
    // With a thread count of the user's, which the tools do not need.
    environments.push_back({{"LD_LIBRARY_PATH", kOpenBlasFolder.string()},
                            {"OPENBLAS_NUM_THREADS", "8"}});
  }
  for (const EnvironmentChanges& environment : environments) {
    SCOPED_TRACE(environment.empty() ? "system LAPACK" : "OpenBLAS");
    for (const int megabytes : {350, 600, 700, 800}) {
      SCOPED_TRACE(std::to_string(megabytes) + " MB");
      const Outcome outcome =
          run({"/bin/sh", "-c",
               "ulimit -v " + std::to_string(megabytes * 1024) +
                   " && exec \"$0\" \"$@\"",
               builtProgram("pane-ocr"), picture.string()},
              environment, 60s);
      EXPECT_LT(outcome.elapsed, kRunBound);
      if (outcome.exitStatus == 0) {
        EXPECT_EQ(outcome.standardOutput.rfind("{\"width\":1000", 0), 0u);
        continue;
      }
      EXPECT_EQ(outcome.exitStatus, 1) << outcome.standardError;
      const std::string& error = outcome.standardError;
      EXPECT_EQ(error.rfind("pane-ocr: ", 0), 0u) << error;
      EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
    }
  }
}

TEST(RunPaths, EveryBuiltExecutableSearchesOnlyItsOwnLibFolder) {
  const fs::path bin = fs::path(builtProgram("pane-reader")).parent_path();
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(bin)) {
    if (!entry.is_regular_file() || !isElf(entry.path())) {
      continue;
    }
    ++checked;
    for (const std::string& path : runPaths(entry.path())) {
      EXPECT_EQ(path, "$ORIGIN/../lib") << entry.path();
    }
  }
  EXPECT_GE(checked, 3);
}

}  // namespace
}  // namespace e2e
