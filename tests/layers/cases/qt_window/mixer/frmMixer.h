#pragma once
#include <array>
#include <QWidget>
