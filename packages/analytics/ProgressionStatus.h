#pragma once

// The stages of a progression (a mission or level) that the progress service counts.
enum class ProgressionStatus { Start, Complete, Fail };

const char* ProgressionStatusName(ProgressionStatus status);
