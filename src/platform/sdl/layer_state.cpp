/*
 * Builds the one record on the first call; later calls share it.
 */
#include "layer_state.hpp"

LayerState& layer() {
    static LayerState state;
    return state;
}
