#version 330 core
uniform vec4 axisColour;
out vec4 fragColour;
void main()
{
    fragColour = vec4(axisColour.rgb, 1.0);
}
