#pragma once

#include "application_exit.h"

// Counts the requests to end the application instead of ending the test.
class RecordingExit : public ApplicationExit {
public:
    RecordingExit() { install(this); }
    ~RecordingExit() override { install(nullptr); }
    void endApplication() override { ++requests; }
    int requests = 0;
};
