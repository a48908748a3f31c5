#pragma once
#include <QWidget>
#include <array>
