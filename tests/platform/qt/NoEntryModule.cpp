// A shared module that is no picker: it lacks the picker entry.

extern "C" __attribute__((visibility("default"))) int tintaro_not_a_picker()
{
    return 0;
}
