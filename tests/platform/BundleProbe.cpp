// A module built inside a bundle's folder layout, so that the test can ask
// which bundle holds code loaded from it.

extern "C" __attribute__((visibility("default"))) const void* tintaroBundleProbeAddress()
{
    static const char marker = 0;
    return &marker;
}
