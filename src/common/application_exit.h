#pragma once

// Ending the application at once (after the missing-database report) goes
// through this service, so that a test can see that it was asked instead of
// losing its own process.
class ApplicationExit {
public:
    virtual ~ApplicationExit() = default;
    virtual void endApplication() = 0;

    // Takes no ownership; nullptr restores the default, which ends the process.
    static void install(ApplicationExit* service);
    static void request();
};
