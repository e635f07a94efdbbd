-- The peer opens what the game opens: one resizable 1280 x 720 window, no audio modules it
-- would not use on a still screen either.
function love.conf(t)
    t.identity = nil
    t.window.title = "Still screen"
    t.window.width = 1280
    t.window.height = 720
    t.window.resizable = true
    t.window.vsync = 0
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.video = false
end
