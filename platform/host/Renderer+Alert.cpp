#include "platform/host/Renderer_p.h"

bool Renderer::Impl::drawAlertIfAlert(Pass &, UIView &, CGRect) { return false; }
