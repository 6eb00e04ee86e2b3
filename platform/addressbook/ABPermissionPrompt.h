#pragma once
// The question the system asks before an application first reads the address book. The default is the system's
// alert (ABAlertPermissionPrompt); tests inject a prompt that answers as they script it.

#include <functional>
#include <memory>

class ABPermissionPrompt {
public:
    virtual ~ABPermissionPrompt() = default;
    // Called on the main thread. The prompt calls `answer` once, on the main thread, with the user's choice.
    virtual void ask(std::function<void(bool granted)> answer) = 0;
};

// The prompt later requests show; null restores the system alert.
void ABSetPermissionPrompt(std::shared_ptr<ABPermissionPrompt> prompt);
