#include "controls/ctrl_Panel.h"

#include <QtGui/QImage>
