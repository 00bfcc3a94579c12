-- The window of the falling-boxes comparison: the engine benchmarks' size, no vsync, no audio.
function love.conf(t)
    t.window.width = 960
    t.window.height = 540
    t.window.vsync = 0
    t.window.title = "Falling boxes"
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
end
