#include "logic/about_box.h"

namespace vorm {

void AboutBox::clickLabel3() { opener_.openUrl(kLicenceUrl); }

void AboutBox::clickLabel1() { opener_.openUrl(kManualUrl); }

}  // namespace vorm
