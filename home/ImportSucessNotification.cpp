/*
 * Posts the "importSucess" name on the default centre with nothing attached.
 */
#include "home/ImportSucessNotification.h"

#include "platform/foundation/NSNotificationCenter.h"

void ImportSucessNotification::post() { NSNotificationCenter::defaultCenter().postNotificationName(name()); }
