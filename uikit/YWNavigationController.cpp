/*
 * Hides the platform navigation bar right after designated initialization.
 */
#include "uikit/YWNavigationController.h"

void YWNavigationController::initWithNibName(const std::optional<QString> &nibName, const NSBundle *bundle)
{
    UINavigationController::initWithNibName(nibName, bundle);
    setNavigationBarHidden(true);
}
