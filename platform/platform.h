// The game's one include for the 2D layer.
#pragma once
#include "platform/actions.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/events.h"
#include "platform/file_utils.h"
#include "platform/label.h"
#include "platform/menu.h"
#include "platform/node.h"
#include "platform/notification.h"
#include "platform/ref.h"
#include "platform/slider.h"
#include "platform/sprite.h"
#include "platform/text_field.h"
#include "platform/types.h"

// Game code names the layer's classes without a prefix.
using namespace vp;
