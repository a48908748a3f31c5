/*
 * Builds the skinnable frame with its border strips created before its other parts.
 */
#include "controls/ctrl_SkinnableFormNoHead.h"

ctrl_SkinnableFormNoHead::ctrl_SkinnableFormNoHead(tk::Control* parent)
    : ctrl_SkinableForm(parent, PartOrder::BordersFirst) {}
