// The boxes of failed file steps: German, naming the file and the cause, the system's own
// wording only after them.
#include "installer/file_step_message.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "tests/support/file_step_boxes.h"

#ifdef _WIN32
#include "platform/os/text_win32.h"
#include "platform/os/windows.h"
#else
#include <cstring>
#endif

namespace qm {
namespace {

// A system error as the OS layer reports it, with the OS's own wording.
FileError SystemError(int code) {
#ifdef _WIN32
    return {code, DescribeError(static_cast<unsigned long>(code)), CauseOfSystemError(code)};
#else
    return {code, std::strerror(code), CauseOfSystemError(code)};
#endif
}

const char* const kInUse = "Ein anderes Programm hält sie offen, etwa das laufende Spiel";
const char* const kFull = "Das Laufwerk ist voll";
const char* const kGone = "Sie oder ihr Ordner wurde nicht gefunden";
const char* const kProtected = "Das Laufwerk ist schreibgeschützt";
const char* const kInTheWay = "Eine andere Datei dieses Namens steht im Weg";

struct SystemErrorCase {
    const char* name;
    int code;
    std::string cause;  // the German words for it
};

class SystemErrorTest : public ::testing::TestWithParam<SystemErrorCase> {};

TEST_P(SystemErrorTest, GivesAGermanTextNamingTheFileAndTheCause) {
    const FileStepFailure failed{"RPG_RT.exe", "verschoben", SystemError(GetParam().code), {}};
    const std::string text = FileStepMessage(failed);
    EXPECT_TRUE(testing::TellsOfFailedStep(text, "RPG_RT.exe", "verschoben",
                                           "Das Projekt bleibt unverändert."));
    EXPECT_NE(text.find(": " + GetParam().cause), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n(Fehler " + std::to_string(GetParam().code) + ": " +
                        failed.error.description + ")"),
              std::string::npos)
        << text;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, SystemErrorTest,
#ifdef _WIN32
    ::testing::Values(
        SystemErrorCase{"access_denied", ERROR_ACCESS_DENIED, "Der Zugriff wurde verweigert"},
        SystemErrorCase{"sharing_violation", ERROR_SHARING_VIOLATION, kInUse},
        SystemErrorCase{"lock_violation", ERROR_LOCK_VIOLATION, kInUse},
        SystemErrorCase{"disk_full", ERROR_DISK_FULL, kFull},
        SystemErrorCase{"handle_disk_full", ERROR_HANDLE_DISK_FULL, kFull},
        SystemErrorCase{"path_not_found", ERROR_PATH_NOT_FOUND, kGone},
        SystemErrorCase{"file_not_found", ERROR_FILE_NOT_FOUND, kGone},
        SystemErrorCase{"write_protected", ERROR_WRITE_PROTECT, kProtected},
        SystemErrorCase{"file_exists", ERROR_ALREADY_EXISTS, kInTheWay}),
#else
    ::testing::Values(
        SystemErrorCase{"access_denied", EACCES, "Der Zugriff wurde verweigert"},
        SystemErrorCase{"busy", ETXTBSY, kInUse},
        SystemErrorCase{"disk_full", ENOSPC, kFull},
        SystemErrorCase{"path_not_found", ENOENT, kGone},
        SystemErrorCase{"write_protected", EROFS, kProtected},
        SystemErrorCase{"file_exists", EEXIST, kInTheWay},
        SystemErrorCase{"link_loop", ELOOP, "Sie ist ein symbolischer Link"}),
#endif
    [](const auto& info) { return std::string(info.param.name); });

// Every text the file steps can put in a box, for every cause, with and without the
// system's wording and with either rollback note: German first, the system's text after.
TEST(FileStepMessageTest, NoTextHoldsSystemWordsWithoutAGermanSentenceBeforeThem) {
    const FileCause causes[] = {FileCause::kOther,       FileCause::kInUse,
                                FileCause::kAccessDenied, FileCause::kDiskFull,
                                FileCause::kNotFound,    FileCause::kWriteProtected,
                                FileCause::kNameTaken,   FileCause::kLink};
    for (const FileCause cause : causes)
        for (const char* action : {"verschoben", "geschrieben", "gelesen", "umbenannt", "geändert",
                                   "angelegt"})
            for (const FileError& error :
                 {FileError{0, "", cause}, FileError{5, "Access denied.", cause}})
                for (const std::vector<std::string>& notPutBack :
                     {std::vector<std::string>{}, std::vector<std::string>{"RPG.ini", "RPG.res"}}) {
                    const std::string text = FileStepMessage({"RPG.ini", action, error, notPutBack});
                    SCOPED_TRACE(text);
                    EXPECT_TRUE(testing::TellsOfFailedStep(
                        text, "RPG.ini", action,
                        notPutBack.empty() ? "Das Projekt bleibt unverändert."
                                           : "Nicht zurückgesetzt werden konnten: RPG.ini, RPG.res."));
                    const std::string bracket = "\r\n(Fehler 5: ";
                    const std::size_t english = text.find("Access denied.");
                    if (english != std::string::npos) {
                        EXPECT_EQ(text.rfind(bracket, english), english - bracket.size());
                    }
                }
}

}  // namespace
}  // namespace qm
