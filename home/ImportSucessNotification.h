#pragma once
// "importSucess": posted on the default centre, with no object and no user info, right after new numbers
// were written into the sandbox list. Delivery is synchronous: observers have run when the post returns.

#include <QString>

class ImportSucessNotification {
public:
    static QString name() { return QStringLiteral("importSucess"); }
    static void post();
};
