// An install report that shows nothing, for runs that look only at the files and boxes.
#pragma once

#include <string>

#include "installer/install_sequence.h"

namespace qm::testing {

struct SilentInstallReport : InstallReport {
    void Started() override {}
    void Refused() override {}
    void Status(const std::string&) override {}
    void Succeeded() override {}
};

}  // namespace qm::testing
