// The tests read their settings from the environment (fixture folders, shards of the run); under
// node the program's environment starts empty, so it is given the real one.
Module['preRun'] = (Module['preRun'] || []).concat([function () { Object.assign(ENV, process.env); }]);
