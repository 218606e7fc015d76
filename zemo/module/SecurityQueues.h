#pragma once

#include <vector>

namespace ZEMO {

// A record of GAXQUEUECTL: the name of one secured control of a window.
struct GAXQUEUECTLRecord {
    char NOMBRECONTROL[42];
};

// A record of GAXQUEUECMP: a field and its table, handed to the security editor.
struct GAXQUEUECMPRecord {
    char NOMBRECAMPO[42];
    char ARCHIVO[42];
};

// The two local queues of a window's control-level security, empty when the window starts.
struct SecurityQueues {
    std::vector<GAXQUEUECTLRecord> GAXQUEUECTL;
    std::vector<GAXQUEUECMPRecord> GAXQUEUECMP;
};

} // namespace ZEMO
