#pragma once
// The style's standard icons (arrows, folders, the dialog buttons), as the buttons of the
// windows show them. The style reads each one from its image files at every request,
// every size of it, and a window with a dozen buttons asked for a dozen: each is read once
// for the style in use and then handed out (an icon is shared, not copied). A style put in
// place of the one in use is asked again.
#include <QIcon>
#include <QStyle>

QIcon iconaStile(QStyle::StandardPixmap sp);
