// Contacts access: the stored answer, the permission prompt and the delivery of answers on the worker thread.

#include "platform/addressbook/ABAddressBook.h"

#include "platform/addressbook/ABAddressBook_p.h"
#include "platform/addressbook/ABAlertPermissionPrompt.h"
#include "platform/addressbook/ABPermissionPrompt.h"
#include "platform/addressbook/ABPrivacySettings_p.h"
#include "platform/addressbook/ABWorkerQueue_p.h"
#include "platform/foundation/NSRunLoop.h"

#include <QtDebug>

#include <mutex>
#include <vector>

namespace {

struct AccessState {
    std::mutex mutex;
    bool loaded = false; // status holds the answer stored in the current device folder
    ABAuthorizationStatus status = kABAuthorizationStatusNotDetermined;
    bool prompting = false; // the prompt is queued or up; requests wait in `waiting`
    std::uint64_t promptGeneration = 0;
    std::vector<ABAddressBookRequestAccessCompletionHandler> waiting;
    std::shared_ptr<ABPermissionPrompt> prompt;        // injected
    std::shared_ptr<ABPermissionPrompt> defaultPrompt; // the system alert, made on first use
};

AccessState &accessState()
{
    static auto *state = new AccessState; // never destroyed: worker jobs may outlive static destruction
    return *state;
}

ABAuthorizationStatus statusLocked(AccessState &state)
{
    if (!state.loaded) {
        state.status = ABPrivacySettings::readAddressBookStatus(ABDeviceDirectory());
        state.loaded = true;
    }
    return state.status;
}

// Runs the completions on the worker thread in the order given. The promise is taken before the caller returns
// and released once the last completion has returned, after any work it posted to the main queue.
void deliverLocked(std::vector<ABAddressBookRequestAccessCompletionHandler> completions, bool granted)
{
    if (completions.empty())
        return;
    auto promise = std::make_shared<MainQueuePromise>();
    ABWorkerQueue::shared().post([completions = std::move(completions), granted, promise]() {
        for (const auto &completion : completions)
            completion(granted, nullptr);
    });
}

void answerPrompt(std::uint64_t generation, bool granted)
{
    AccessState &state = accessState();
    const ABAuthorizationStatus status = granted ? kABAuthorizationStatusAuthorized : kABAuthorizationStatusDenied;
    {
        std::lock_guard lock(state.mutex);
        if (!state.prompting || state.promptGeneration != generation)
            return; // answered already, or dropped by a test reset
        state.prompting = false;
        state.status = status;
        state.loaded = true;
        deliverLocked(std::move(state.waiting), granted);
        state.waiting.clear();
    }
    ABError error;
    if (!ABPrivacySettings::writeAddressBookStatus(ABDeviceDirectory(), status, &error))
        qWarning("AddressBook: the contacts answer holds until exit only: %s", qUtf8Printable(error.description));
}

// Main thread.
void showPrompt(std::uint64_t generation)
{
    AccessState &state = accessState();
    std::shared_ptr<ABPermissionPrompt> prompt;
    {
        std::lock_guard lock(state.mutex);
        if (!state.prompting || state.promptGeneration != generation)
            return;
        // An answer stored meanwhile (the command line, another request's prompt) needs no question.
        const ABAuthorizationStatus status = statusLocked(state);
        if (status != kABAuthorizationStatusNotDetermined) {
            state.prompting = false;
            deliverLocked(std::move(state.waiting), status == kABAuthorizationStatusAuthorized);
            state.waiting.clear();
            return;
        }
        if (!state.prompt && !state.defaultPrompt)
            state.defaultPrompt = std::make_shared<ABAlertPermissionPrompt>();
        prompt = state.prompt ? state.prompt : state.defaultPrompt;
    }
    prompt->ask([generation](bool granted) { answerPrompt(generation, granted); });
}

} // namespace

ABAuthorizationStatus ABAddressBookGetAuthorizationStatus()
{
    AccessState &state = accessState();
    std::lock_guard lock(state.mutex);
    return statusLocked(state);
}

void ABAddressBookRequestAccessWithCompletion(const ABAddressBookRef &addressBook,
                                              ABAddressBookRequestAccessCompletionHandler completion)
{
    Q_UNUSED(addressBook); // the answer is the device's, whatever the handle
    Q_ASSERT_X(completion, "ABAddressBookRequestAccessWithCompletion", "a completion is required");
    if (!completion)
        return;
    AccessState &state = accessState();
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(state.mutex);
        const ABAuthorizationStatus status = statusLocked(state);
        if (status != kABAuthorizationStatusNotDetermined) {
            deliverLocked({std::move(completion)}, status == kABAuthorizationStatusAuthorized);
            return;
        }
        state.waiting.push_back(std::move(completion));
        if (state.prompting)
            return;
        state.prompting = true;
        generation = ++state.promptGeneration;
    }
    // The prompt is UI: it goes up on the main thread, after the caller's current turn.
    dispatchAsyncMain([generation] { showPrompt(generation); });
}

bool ABAddressBookSetAuthorizationStatus(ABAuthorizationStatus status, ABError *error)
{
    AccessState &state = accessState();
    {
        std::lock_guard lock(state.mutex);
        state.status = status;
        state.loaded = true;
    }
    return ABPrivacySettings::writeAddressBookStatus(ABDeviceDirectory(), status, error);
}

void ABSetPermissionPrompt(std::shared_ptr<ABPermissionPrompt> prompt)
{
    AccessState &state = accessState();
    std::lock_guard lock(state.mutex);
    state.prompt = std::move(prompt);
}

void abForgetLoadedAuthorization()
{
    AccessState &state = accessState();
    std::lock_guard lock(state.mutex);
    state.loaded = false;
}

void abResetAccessForTesting()
{
    AccessState &state = accessState();
    std::lock_guard lock(state.mutex);
    state.loaded = false;
    state.prompting = false;
    ++state.promptGeneration;
    state.waiting.clear();
    state.prompt.reset();
}
